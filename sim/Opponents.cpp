// SPDX-License-Identifier: MIT
// The six computer-driven opponents: the start grid and the per-frame update. Each drives in a
// straight line to its target waypoint, brakes by the turn to the next one, and accelerates
// again; they bump the player and each other.
#include "sim/Opponents.h"

#include <cmath>
#include <cstring>

#include "sim/Camera.h"
#include "sim/Navigation.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "sim/RaceRules.h"

// Indexed by opponent number, which is also its mesh set; rewritten by every PlaceOpponents.
Opponent opponents[opponentTotal];

namespace {

struct RosterEntry {
    const char* name;
    GridVec local;         // from the centre of the start piece
    GridVec firstTarget;   // node 40 further along +z
    float maxSpeed;
    float choiceBias;
    float health;
};

// Two columns (x -20 lower level, x -60 upper level) in three rows ahead of the player.
const RosterEntry roster[opponentTotal] = {
    {"FIREWALKER", {-20, 260, 20}, {-20, 300, 20}, 30.0f, 2.0f, 100.0f},
    {"SNOWHOPPER", {-60, 180, 60}, {-60, 220, 60}, 32.0f, 2.0f, 100.0f},
    {"FOGEATER", {-20, 180, 20}, {-20, 220, 20}, 25.0f, 2.0f, 100.0f},
    {"RAINDANCER", {-60, 260, 60}, {-60, 300, 60}, 33.0f, 3.0f, 90.0f},
    {"SUNTOUCHER", {-20, 100, 20}, {-20, 140, 20}, 28.0f, 1.6f, 100.0f},
    {"MASCHINEDREAMER", {-60, 100, 60}, {-60, 140, 60}, 30.0f, 2.0f, 100.0f},
};

constexpr float acceleration = 1.5f;   // speed gained per frame
constexpr double contactDamage = 13;   // hit points of a contact at full speed
constexpr int finishRowZ = 20;         // the end piece's finish row
constexpr int runOutWaypoints = 4;     // waypoints driven from the finish (counting it) to a stop
constexpr double halfTurnDegrees = 180;
constexpr double halfTurnRadians = 3.141592654;

void MoveLocal(Opponent& opponent, double distance)
{
    opponent.local.x += opponent.direction.x * distance;
    opponent.local.z += opponent.direction.z * distance;
    opponent.local.y += opponent.direction.y * distance;
    SetOpponentWorld(opponent);
}

// The opponent ran into the player: it takes its move back and pushes the player along its own
// direction by its speed; both lose damage in proportion to the opponent's speed.
void PushPlayer(Opponent& opponent)
{
    MoveLocal(opponent, -opponent.speed);
    const Vec3 push = {opponent.direction.x, opponent.direction.y, opponent.direction.z};
    player.position.x += opponent.speed * push.x;
    player.position.y += opponent.speed * push.y;
    player.position.z += opponent.speed * push.z;
    UpdateCamera();
    const double damage = std::fabs(opponent.speed * contactDamage / opponent.maxSpeed);
    player.health -= damage;
    opponent.health = float(opponent.health - damage);
    CheckRaceEvents(push, opponent.speed);
    opponent.speed = 0;
}

// Opponent index ran into others (judged on its world point as it now stands): it takes its
// move back and stops, and each one it touches is shoved on by half its own speed.
void BumpOpponents(int index)
{
    Opponent& self = opponents[index];
    for (int j = 0; j < opponentTotal; ++j) {
        if (j == index || !InContact(self.world, opponents[j].world)) {
            continue;
        }
        Opponent& other = opponents[j];
        MoveLocal(self, -self.speed);
        MoveLocal(other, other.speed / 2.0);
        self.speed = 0;
    }
}

// Whole degrees between the horizontal parts of two directions, truncated; 0 when the angle
// cannot be computed (a direction with no horizontal part, or a cosine rounded outside -1..1).
int TurnDegrees(const GridVec& before, const GridVec& after)
{
    const double lengths = std::sqrt(before.x * before.x + before.z * before.z) *
                           std::sqrt(after.x * after.x + after.z * after.z);
    const float angle = float(std::acos((before.x * after.x + before.z * after.z) / lengths));
    const double degrees = angle * halfTurnDegrees / halfTurnRadians;
    if (std::isnan(degrees)) {
        return 0;
    }
    return std::abs(int(degrees));
}

float TurnSpeedLimit(const Opponent& opponent, int degrees)
{
    const double maxSpeed = opponent.maxSpeed;
    if (degrees < 20) {
        return opponent.maxSpeed;
    }
    if (degrees < 45) {
        return float(maxSpeed / 1.2);
    }
    if (degrees < 60) {
        return float(maxSpeed / 1.5);
    }
    if (degrees < 90) {
        return float(maxSpeed / 2);
    }
    return float(maxSpeed / 4);
}

// Within reach of the target on every axis, or past it: the target lies behind the opponent's
// direction of travel. A move and the shoves of others in one update can carry it through the
// reach window; its direction changes only at a target, so a passed target must count as
// reached, or it would drive on in a straight line for ever.
bool HasReachedTarget(const Opponent& opponent)
{
    const Waypoint& target = *opponent.target;
    const GridVec toTarget = {target.x - opponent.local.x, target.z - opponent.local.z,
                              target.y - opponent.local.y};
    if (std::fabs(toTarget.x) < contactReach && std::fabs(toTarget.z) < contactReach &&
        std::fabs(toTarget.y) < contactReach) {
        return true;
    }
    const GridVec& d = opponent.direction;
    return d.x * toTarget.x + d.z * toTarget.z + d.y * toTarget.y <= 0;
}

// The target is reached: finish on the end piece's finish row, count down the run-out, pick the
// next target and brake for the turn to it.
void ReachTarget(int index, const GridVec& playerPoint)
{
    Opponent& opponent = opponents[index];
    // Only the first arrival counts: an opponent that has finished keeps its place.
    if (IsEndPiece(opponent.segment) && opponent.target->z == finishRowZ && opponent.place == 0) {
        finishedCount += 1;
        opponent.place = finishedCount;
    }
    if (opponent.place != 0) {
        opponent.runOut -= 1;
    }
    const GridVec before = opponent.direction;
    ChooseNextWaypoint(index, playerPoint);
    opponent.direction = DirectionToTarget(&opponent);

    const float limit = TurnSpeedLimit(opponent, TurnDegrees(before, opponent.direction));
    if (opponent.speed > limit) {
        opponent.speed = limit;
    } else {
        opponent.speed += acceleration;
        if (opponent.speed > limit) {
            opponent.speed = limit;
        }
    }
}

}   // namespace

void SetOpponentWorld(Opponent& opponent)
{
    const TrackSegment& seg = TrackRecord(opponent.segment);
    opponent.world = {seg.x + opponent.local.x, seg.z + opponent.local.z, seg.y + opponent.local.y};
}

void PlaceOpponents()
{
    const WaypointGraph* startGraph = SegmentGraph(startSegment);
    for (int i = 0; i < opponentTotal; ++i) {
        const RosterEntry& entry = roster[i];
        Opponent& opponent = opponents[i];
        std::memset(opponent.name, 0, sizeof opponent.name);
        std::strncpy(opponent.name, entry.name, opponentNameSize - 1);
        opponent.local = entry.local;
        opponent.maxSpeed = entry.maxSpeed;
        opponent.choiceBias = entry.choiceBias;
        opponent.health = entry.health;
        opponent.segment = startSegment;
        SetOpponentWorld(opponent);
        opponent.target = nullptr;
        if (startGraph != nullptr) {
            opponent.target = FindWaypoint(startGraph, int(entry.firstTarget.x),
                                           int(entry.firstTarget.z), int(entry.firstTarget.y));
        }
        opponent.direction = DirectionToTarget(&opponent);
        opponent.speed = 0;
        opponent.runOut = runOutWaypoints;
        opponent.place = 0;
    }
}

void UpdateOpponent(int index)
{
    if (index < 0 || index >= opponentTotal) {
        return;
    }
    Opponent& opponent = opponents[index];
    if (opponent.runOut == 0 || opponent.health < 0 || opponent.target == nullptr) {
        return;
    }
    MoveLocal(opponent, opponent.speed);

    // The player's point before any push of this update; the waypoint choice also uses it.
    const GridVec playerPoint = PlayerGridPoint();
    if (InContact(opponent.world, playerPoint)) {
        PushPlayer(opponent);
    }
    BumpOpponents(index);

    opponent.speed += acceleration;
    if (opponent.speed > opponent.maxSpeed) {
        opponent.speed = opponent.maxSpeed;
    }

    if (HasReachedTarget(opponent)) {
        ReachTarget(index, playerPoint);
    }
}
