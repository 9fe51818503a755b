// SPDX-License-Identifier: MIT
// The race: its start on a level, and the events judged after every move of the player's
// vehicle (destruction, finish, height limits, contact with opponents and walls), which end the
// race with a result screen. The screen, the display mode and the sounds they ask for are
// reported as race effects, in order, for the game to apply.
#include "sim/Race.h"

#include <cmath>

#include "content/LevelMap.h"
#include "content/TrackTable.h"
#include "sim/Camera.h"
#include "sim/Mouse.h"
#include "sim/Navigation.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/RaceEffects.h"
#include "sim/RaceRules.h"

// Opponents that have reached the finish line in this race; StartRace sets it to 0, each
// finishing opponent raises it by one.
int32_t finishedCount;

int32_t chosenVehicle = 0;
int32_t levelNumber = 1;

namespace {

constexpr double crashDamage = 13;   // hit points of a crash at the vehicle's full speed

// Hit points of a crash on a move of this distance: 13 at full speed, also when reversing.
double CrashDamage(double distance)
{
    return std::fabs(distance * crashDamage / vehicleTable[player.vehicle].maxSpeed);
}

void TakeMoveBack(const Vec3& direction, double distance)
{
    player.position.x -= direction.x * distance;
    player.position.y -= direction.y * distance;
    player.position.z -= direction.z * distance;
    UpdateCamera();
}

void EndRace(RaceEnd end) { AddRaceEffect(effectEndRace, end); }

// The finish line is the centre line of the end piece, judged once the origin has moved onto
// it. Winning the last level ends the game; an opponent across first makes it a loss.
void CheckFinish()
{
    if (!IsEndPiece(player.segment) || player.originSegment != player.segment ||
        player.position.z < 0) {
        return;
    }
    AddRaceEffect(effectResultMode);
    if (finishedCount == 0 && levelNumber >= lastLevel) {
        EndRace(raceGameWon);
        AddRaceEffect(effectStopSound);
    } else if (finishedCount == 0) {
        EndRace(raceLevelWon);
        AddRaceEffect(effectStopSound);
        AddRaceEffect(effectPlayCue, cueNext);
    } else {
        EndRace(raceBeaten);
        AddRaceEffect(effectStopSound);
        AddRaceEffect(effectPlayCue, cueSlow);
    }
}

// A wall crash needs both the vehicle's square and the square 5 units ahead along the move to
// touch a wall, so a vehicle touching a wall can still drive away from it.
void CheckWalls(const Vec3& direction, double distance)
{
    const TrackSegment& origin = TrackRecord(player.originSegment);
    const TrackSegment& seg = TrackRecord(player.segment);
    const double x = origin.x + player.position.x - seg.x;
    const double z = origin.z + player.position.z - seg.z;
    const double y = player.position.y + eyeHeightOffset;
    if (!MoveCrashesIntoWall(x, z, y, direction)) {
        return;
    }
    TakeMoveBack(direction, distance);
    player.health -= CrashDamage(distance);
    AddRaceEffect(effectPlayCue, cueCrash);
    player.speed = 0;
}

}   // namespace

int LoadLevelMap(int level)
{
    player.health = static_cast<double>(vehicleTable[player.vehicle].initialHealth);
    const int result = ReadLevelMap(level);
    PlaceOpponents();
    return result;
}

void ResetRaceState()
{
    player = PlayerState{};
    player.segment = startSegment;
    player.originSegment = startSegment;
    finishedCount = 0;
    mouseState.pendingDx = 0;
    mouseState.pendingDy = 0;
    ResetDrawList();
    ClearRaceEffects();
}

void StartRace(int level)
{
    player.heading = 0;
    player.pitch = 0;
    player.roll = 0;
    player.speed = 0;
    player.position = {0, 0, 0};
    ResetDrawList();
    player.originSegment = startSegment;
    player.segment = startSegment;
    finishedCount = 0;
    player.vehicle = chosenVehicle;
    LoadLevelMap(level);
    AddRaceEffect(effectStopSound);
    AddRaceEffect(effectPlayLoop, level - 1);
}

// Judged afresh on every call, in a fixed order; none ends the call early. Destruction and the
// finish can both fire: the finish, judged second, sets the final screen and stops the death
// sound.
void CheckRaceEvents(const Vec3& direction, double distance)
{
    const GridVec point = PlayerGridPoint();

    if (player.health <= 0) {
        AddRaceEffect(effectResultMode);
        EndRace(raceDestroyed);
        AddRaceEffect(effectPlayCue, cueDeath);
    }

    CheckFinish();

    if (point.y > highestEye) {
        player.position.y = highestEye - eyeHeightOffset;
        UpdateCamera();
    }
    if (point.y < lowestEye) {
        player.position.y = lowestEye - eyeHeightOffset;
        UpdateCamera();
    }

    // Every opponent in contact takes the move back once more.
    for (Opponent& opponent : opponents) {
        if (InContact(opponent.world, point)) {
            TakeMoveBack(direction, distance);
            const double damage = CrashDamage(distance);
            player.health -= damage;
            opponent.health = float(opponent.health - damage);
            player.speed = 0;
            AddRaceEffect(effectPlayCue, cueCrash);
        }
    }

    CheckWalls(direction, distance);
}
