// SPDX-License-Identifier: MIT
// Waypoint navigation: where an opponent heads, which waypoint it takes next (also across into
// the next track piece), and the free-space test of the player's vehicle against the walls.
#include "sim/Navigation.h"

#include <cmath>

#include "sim/Player.h"
#include "sim/Random.h"

namespace {

constexpr double nearReach = 20;     // "within 20": closer than this on an axis
constexpr int cellSize = 40;         // waypoint grid cells
constexpr double cellHalf = 20;      // a solid cell's wall reaches this far from its centre
constexpr int borderCell = 300;      // outermost cell centres of a piece
constexpr int gridHalfReach = 320;   // beyond this a cell lies outside the player's piece
constexpr int outsideCell = 340;     // the cell just outside the grid
constexpr int outsideGap = 60;       // the open cells beyond the grid: +-60 at +-340
constexpr int lowerLevel = 20;
constexpr int choiceScale = 10000;   // resolution of the weighted link choice
constexpr double pointLimit = 1e6;   // points beyond this are far outside any piece

// What a record outside the table reads as.
const TrackSegment outsideGuard = {guardType, -1, {0, 0, 0}, {0, 0, 0}, 0, 0, 0};

bool Near(double difference) { return std::fabs(difference) < nearReach; }

// Link index from 0..n-1 with a preference for the first links, stronger for a larger bias:
// link j comes for the R in [t + 1, 10000] with j <= 10000 / (bias R) < j + 1.
int PickLinkIndex(int n, float bias)
{
    double threshold = std::trunc(choiceScale / (n * double(bias)));
    if (!(threshold >= 0)) {
        threshold = 0;
    } else if (threshold > choiceScale - 1) {
        threshold = choiceScale - 1;
    }
    const int t = int(threshold);
    const int r = NextRandom();
    const int weight = t + 1 + r % (choiceScale - t);
    const double pick = std::trunc(choiceScale / (double(bias) * weight));
    if (!(pick >= 0)) {
        return 0;
    }
    return pick > n - 1 ? n - 1 : int(pick);
}

// Leaves the piece through the border that W lies on, into the same cell row on the far side
// of the next segment, at the same level. Where there is no sound way on (the next record is a
// guard, W lies on no border, or the next graph has no such node) the opponent stops at W.
void TakeExitLink(Opponent& opponent, const Waypoint& w)
{
    const WaypointGraph* next = SegmentGraph(opponent.segment + 1);
    int cellX = w.x;
    int cellZ = w.z;
    double shiftX = 0;
    double shiftZ = 0;
    if (w.x == borderCell) {
        cellX = -borderCell;
        shiftX = -trackSquare;
    } else if (w.x == -borderCell) {
        cellX = borderCell;
        shiftX = trackSquare;
    } else if (w.z == borderCell) {
        cellZ = -borderCell;
        shiftZ = -trackSquare;
    } else if (w.z == -borderCell) {
        cellZ = borderCell;
        shiftZ = trackSquare;
    }
    Waypoint* landing = nullptr;
    if (next != nullptr && (shiftX != 0 || shiftZ != 0)) {
        landing = FindWaypoint(next, cellX, cellZ, w.y);
    }
    if (landing == nullptr) {
        opponent.runOut = 0;
        return;
    }
    opponent.segment += 1;
    opponent.local.x += shiftX;
    opponent.local.z += shiftZ;
    SetOpponentWorld(opponent);
    opponent.target = landing;
}

// Moves the choice on past a candidate the player stands at, then past one per other opponent
// on the same segment that stands at it or heads for it. Stops early on an exit link, which the
// caller then takes as an exit.
int StepPastOccupied(int index, const Waypoint& w, int n, int idx, const GridVec& playerPoint)
{
    const Opponent& self = opponents[index];
    const TrackSegment& seg = TrackRecord(self.segment);
    const Waypoint* c = w.links[idx];
    if (Near(seg.x + c->x - playerPoint.x) && Near(seg.z + c->z - playerPoint.z) &&
        Near(seg.y + c->y - playerPoint.y)) {
        idx = (idx + 1) % n;
    }
    for (int j = 0; j < opponentTotal && w.links[idx] != nullptr; ++j) {
        const Opponent& other = opponents[j];
        if (j == index || other.segment != self.segment) {
            continue;
        }
        c = w.links[idx];
        if (Near(c->x - other.local.x) && Near(c->z - other.local.z) &&
            Near(c->y - other.local.y)) {
            idx = (idx + 1) % n;
        } else if (c == other.target) {
            idx = (idx + 1) % n;
        }
    }
    return idx;
}

}   // namespace

const TrackSegment& TrackRecord(int index)
{
    if (index < 0 || index >= trackTableSize) {
        return outsideGuard;
    }
    return trackTable[index];
}

const WaypointGraph* SegmentGraph(int segment)
{
    const int graph = TrackRecord(segment).graphIndex;
    if (graph < 0 || graph >= graphCount) {
        return nullptr;
    }
    return &waypointGraphs[graph];
}

GridVec PlayerGridPoint()
{
    const TrackSegment& origin = TrackRecord(player.originSegment);
    return {origin.x + player.position.x, origin.z + player.position.z,
            player.position.y + eyeHeightOffset};
}

GridVec DirectionToTarget(const Opponent* opponent)
{
    if (opponent == nullptr || opponent->target == nullptr) {
        return {0, 0, 0};
    }
    const Waypoint& target = *opponent->target;
    const GridVec d = {target.x - opponent->local.x, target.z - opponent->local.z,
                       target.y - opponent->local.y};
    const double length = std::sqrt(d.x * d.x + d.z * d.z + d.y * d.y);
    if (length == 0) {
        return {0, 0, 0};
    }
    return {d.x / length, d.z / length, d.y / length};
}

void ChooseNextWaypoint(int index, const GridVec& playerPoint)
{
    if (index < 0 || index >= opponentTotal || opponents[index].target == nullptr) {
        return;
    }
    Opponent& opponent = opponents[index];
    const Waypoint& w = *opponent.target;
    const int n = w.linkCount < maxLinks ? w.linkCount : maxLinks;
    if (n <= 0) {   // a dead end: nothing to choose from, the opponent stops here
        opponent.runOut = 0;
        return;
    }
    int idx = PickLinkIndex(n, opponent.choiceBias);
    if (w.links[idx] != nullptr) {
        idx = StepPastOccupied(index, w, n, idx, playerPoint);
    }
    if (w.links[idx] == nullptr) {
        TakeExitLink(opponent, w);
        return;
    }
    opponent.target = w.links[idx];
}

void ChooseNextWaypoint(int index) { ChooseNextWaypoint(index, PlayerGridPoint()); }

int IsNeighbourOpen(const WaypointGraph* graph, int x, int z)
{
    if (x == outsideCell || x == -outsideCell) {
        return z == outsideGap || z == -outsideGap;
    }
    if (z == outsideCell || z == -outsideCell) {
        return x == outsideGap || x == -outsideGap;
    }
    return graph != nullptr && FindWaypoint(graph, x, z, lowerLevel) != nullptr;
}

// A point inside a cell of the waypoint grid is free when the graph has a node there. A solid
// cell's wall stops short of each open neighbour by half the height of the point, so a vehicle
// flying high passes closer to a wall than one near the floor.
int IsBlocked(double x, double z, double y) { return IsBlockedOnSegment(player.segment, x, z, y); }

int IsBlockedOnSegment(int segment, double x, double z, double y)
{
    if (!(std::fabs(x) < pointLimit && std::fabs(z) < pointLimit && std::fabs(y) < pointLimit)) {
        return 0;
    }
    // Integer conversions and divisions truncate toward zero: the cell -300 reaches down to
    // just above -359, and heights from 41 on test the upper level.
    const int cx = cellSize * (int(x + 319) / cellSize) - borderCell;
    const int cz = cellSize * (int(z + 319) / cellSize) - borderCell;
    const int cy = cellSize * (int(y - 1) / cellSize) + lowerLevel;
    if (cx > gridHalfReach || cx < -gridHalfReach || cz > gridHalfReach || cz < -gridHalfReach) {
        return 0;
    }
    const WaypointGraph* graph = SegmentGraph(segment);
    if (graph == nullptr) {
        return 1;
    }
    if (FindWaypoint(graph, cx, cz, cy) != nullptr) {
        return 0;
    }
    const double openMargin = 0.5 * y;
    const double marginSouth = IsNeighbourOpen(graph, cx, cz - cellSize) ? openMargin : 0;
    const double marginWest = IsNeighbourOpen(graph, cx - cellSize, cz) ? openMargin : 0;
    const double marginNorth = IsNeighbourOpen(graph, cx, cz + cellSize) ? openMargin : 0;
    const double marginEast = IsNeighbourOpen(graph, cx + cellSize, cz) ? openMargin : 0;
    const double dx = x - cx;
    const double dz = z - cz;
    return -cellHalf + marginSouth < dz && dz < cellHalf - marginNorth &&
           -cellHalf + marginWest < dx && dx < cellHalf - marginEast;
}
