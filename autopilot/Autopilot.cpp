// SPDX-License-Identifier: MIT
// The autopilot: plans a line through the free cells of the track's waypoint graphs and drives
// the player's vehicle along it with the keys and the mouse, like a player.
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/TrackTable.h"
#include "content/Waypoints.h"
#include "platform/Platform.h"
#include "sim/Driving.h"
#include "sim/Navigation.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Mouse.h"
#include "sim/RaceRules.h"

// The line of the last plan; rewritten by PlanAutopilotLine only.
AutopilotPoint autopilotLine[maxAutopilotPoints];
int32_t autopilotPointCount = 0;

namespace {

// The cells of the track: cell = segment * cellsPerPiece + row * cellsPerSide + column, the
// column along x and the row along z, cell centres at 40 * index - 300 from the piece centre.
constexpr int cellsPerSide = 16;
constexpr int cellsPerPiece = cellsPerSide * cellsPerSide;
constexpr int maxCells = trackTableSize * cellsPerPiece;
constexpr double cellSize = 40;
constexpr double firstCellCentre = -300;
constexpr double pieceHalf = 320;
constexpr int noCell = -1;

// The search: a step costs its length, more near walls. A cell this many cells (between
// centres) from the nearest wall is safe; nearer, the cost grows with the square of the lack.
constexpr int clearanceReach = 4;       // cells searched around each cell for walls
constexpr double safeClearance = 3.5;   // cells
constexpr double wallAversion = 0.6;
constexpr double finishBeyond = 180;   // the line ends this far past the finish line
constexpr int smoothingRounds = 4;

// Speeds: the share of the vehicle's full turn (key and mouse together) that a curve of the
// line may ask for, the speed lost per unit of distance when braking (v^2 per unit: Down and
// friction take 4.5 per frame), and the slowest speed the line asks for.
constexpr double turnShare = 0.8;
constexpr int curveWindow = 3;   // points on each side to measure a curve
constexpr double brakeSquaredPerUnit = 6;
constexpr double slowestLineSpeed = 6;

// Driving: the point aimed at lies this far ahead on the line, and a vehicle pointing away from
// its aim slows down so that it can turn.
constexpr double aimBase = 80;
constexpr double aimPerSpeed = 2.5;
constexpr double aimMiss = 1.2;   // radians off the aim at which it crawls
constexpr double crawlSpeed = 4;
constexpr double speedSlack = 1;          // Up may overshoot the wanted speed this much
constexpr int mouseReach = 200;           // pixels per pass; the cursor stays on screen
constexpr int keyTurnsInMouseReach = 2;   // mouse turns up to this many key steps alone

// The eye height the autopilot holds: exactly between the opponents' two levels (20 and 60),
// out of reach of an opponent on either (contact needs less than 20 on every axis); next to
// open cells a wall stops 20 short, so the pyramids, solid only on the lower level, have no
// solid part at this height. The keys move the eye by 3; a push may leave it a little off.
constexpr double cruiseEyeHeight = 40;
constexpr double heightTolerance = 1.5;
constexpr double contactMargin = 4;   // kept from an opponent on the ground axes
constexpr double levelDrift = 0.5;    // how far off its level an opponent may be

// Opponents that can touch the vehicle are passed at least this far to their side (between
// centres), when they are at most this far ahead or still this little behind; the lane must
// keep this much room from the walls (in cells, between centres).
constexpr double dodgeSpace = 48;
constexpr double dodgeWander = 20;   // an opponent this much beside the lane still
                                     // counts as in the way: they weave
constexpr double dodgeReachAhead = 220;
constexpr double dodgeReachBehind = 50;
constexpr int dodgePointsBehind = 3;   // line points searched for an opponent's place
constexpr int dodgePointsAhead = 10;
constexpr double dodgeClearance = 1.3;
constexpr double laneStep = 12;        // units a pass the lane moves sideways
constexpr double dodgeScanStep = 10;   // the width of the track, measured sideways
constexpr double dodgeScanReach = 240;
constexpr double pi = 3.14159265358979;

// What the cells are: 1 where a graph of the piece has a node at either level.
uint8_t cellFree[maxCells];
// Distance in cells from each free cell's centre to the nearest wall cell's, at most
// clearanceReach + 1.
float cellClearance[maxCells];
// The search: cost of the best way to each cell so far, the cell it came from, and a binary
// heap of the cells waiting, ordered by cost, with each cell's slot in it (-1: not in it).
float wayCost[maxCells];
int32_t cameFrom[maxCells];
int32_t heap[maxCells];
int32_t heapSlot[maxCells];
int heapCount = 0;

// What the line was planned for; a different track or vehicle makes DriveAutopilot plan again.
TrackSegment plannedTrack[trackTableSize];
int32_t plannedVehicle = -1;
int32_t plannedEndSegment = -1;

// The points of each segment: firstPointOf[s] .. lastPointOf[s], or -1 when the line misses it.
int32_t firstPointOf[trackTableSize];
int32_t lastPointOf[trackTableSize];

// The lane the autopilot drives in, to the right of the line (negative: left), and the
// opponent it is passing (-1: none) with the side it passes on (1 right, -1 left).
double laneOffset = 0;
int32_t dodgedOpponent = -1;
int32_t dodgeSide = 1;

// Where an opponent stands against the line: the nearest line point, how far along the line it
// is ahead of the vehicle's nearest point, and how far to the line's right.
struct LinePlace {
    int point;
    double along, right;
};

// The keys the autopilot drives with.
constexpr int drivingKeys[] = {scanUp, scanDown, scanLeft, scanRight, scanA,
                               scanZ,  scanN,    scanM,    scanD,     scanC};

int SegmentOf(int cell) { return cell / cellsPerPiece; }
int ColumnOf(int cell) { return cell % cellsPerSide; }
int RowOf(int cell) { return (cell % cellsPerPiece) / cellsPerSide; }

double CellX(int cell)
{
    return TrackRecord(SegmentOf(cell)).x + firstCellCentre + cellSize * ColumnOf(cell);
}

double CellZ(int cell)
{
    return TrackRecord(SegmentOf(cell)).z + firstCellCentre + cellSize * RowOf(cell);
}

// The angle brought into (-pi, pi].
double AngleBetween(double angle)
{
    while (angle > pi) angle -= 2 * pi;
    while (angle <= -pi) angle += 2 * pi;
    return angle;
}

bool OnTrack(int segment) { return segment >= startSegment && segment <= plannedEndSegment; }

// The cell of the world point (x, z) on segment or one of its neighbours in the table, or noCell
// when the point lies on none of them (outside the track: solid).
int LocateCell(int segment, double x, double z)
{
    const int candidates[] = {segment, segment + 1, segment - 1};
    for (int s : candidates) {
        if (!OnTrack(s)) continue;
        const double dx = x - trackTable[s].x;
        const double dz = z - trackTable[s].z;
        if (std::fabs(dx) >= pieceHalf || std::fabs(dz) >= pieceHalf) continue;
        const int column = int(std::floor((dx + pieceHalf) / cellSize));
        const int row = int(std::floor((dz + pieceHalf) / cellSize));
        return s * cellsPerPiece + row * cellsPerSide + column;
    }
    return noCell;
}

bool IsFree(int cell) { return cell != noCell && cellFree[cell] != 0; }

void MarkFreeCells()
{
    std::memset(cellFree, 0, sizeof cellFree);
    for (int s = startSegment; s <= plannedEndSegment; ++s) {
        const WaypointGraph* graph = SegmentGraph(s);
        if (graph == nullptr || graph->nodes == nullptr) continue;
        for (int k = 0; k < graph->nodeCount; ++k) {
            const Waypoint& node = graph->nodes[k];
            const int column = int((node.x - firstCellCentre) / cellSize);
            const int row = int((node.z - firstCellCentre) / cellSize);
            if (column < 0 || column >= cellsPerSide || row < 0 || row >= cellsPerSide) continue;
            cellFree[s * cellsPerPiece + row * cellsPerSide + column] = 1;
        }
    }
}

void MeasureClearance()
{
    const int end = (plannedEndSegment + 1) * cellsPerPiece;
    for (int cell = startSegment * cellsPerPiece; cell < end; ++cell) {
        if (!cellFree[cell]) continue;
        double nearest = clearanceReach + 1;
        for (int dj = -clearanceReach; dj <= clearanceReach; ++dj) {
            for (int di = -clearanceReach; di <= clearanceReach; ++di) {
                const double d = std::hypot(double(di), double(dj));
                if (d >= nearest) continue;
                const int other = LocateCell(SegmentOf(cell), CellX(cell) + cellSize * di,
                                             CellZ(cell) + cellSize * dj);
                if (!IsFree(other)) nearest = d;
            }
        }
        cellClearance[cell] = float(nearest);
    }
}

// The binary heap of waiting cells, smallest wayCost on top.
void HeapSwap(int a, int b)
{
    const int32_t cell = heap[a];
    heap[a] = heap[b];
    heap[b] = cell;
    heapSlot[heap[a]] = a;
    heapSlot[heap[b]] = b;
}

void HeapRise(int slot)
{
    while (slot > 0 && wayCost[heap[(slot - 1) / 2]] > wayCost[heap[slot]]) {
        HeapSwap(slot, (slot - 1) / 2);
        slot = (slot - 1) / 2;
    }
}

void HeapSink(int slot)
{
    for (;;) {
        int smallest = slot;
        for (int child = 2 * slot + 1; child <= 2 * slot + 2 && child < heapCount; ++child) {
            if (wayCost[heap[child]] < wayCost[heap[smallest]]) smallest = child;
        }
        if (smallest == slot) return;
        HeapSwap(slot, smallest);
        slot = smallest;
    }
}

// Puts the cell in the heap with its new, lower cost, or moves it up there.
void HeapOffer(int cell)
{
    if (heapSlot[cell] < 0) {
        heap[heapCount] = cell;
        heapSlot[cell] = heapCount++;
    }
    HeapRise(heapSlot[cell]);
}

int HeapTake()
{
    const int cell = heap[0];
    HeapSwap(0, --heapCount);
    heapSlot[cell] = -1;
    HeapSink(0);
    return cell;
}

double StepCost(double length, int to)
{
    const double lack = safeClearance - cellClearance[to];
    return length * (1 + (lack > 0 ? wallAversion * lack * lack : 0));
}

bool IsGoal(int cell)
{
    return SegmentOf(cell) == plannedEndSegment &&
           CellZ(cell) - trackTable[plannedEndSegment].z >= finishBeyond;
}

// Relaxes the eight neighbours of cell. A diagonal step needs both cells beside it free, so
// the way never cuts a wall's corner.
void RelaxNeighbours(int cell)
{
    for (int dj = -1; dj <= 1; ++dj) {
        for (int di = -1; di <= 1; ++di) {
            if (di == 0 && dj == 0) continue;
            const double x = CellX(cell), z = CellZ(cell);
            const int segment = SegmentOf(cell);
            const int next = LocateCell(segment, x + cellSize * di, z + cellSize * dj);
            if (!IsFree(next)) continue;
            if (di != 0 && dj != 0 &&
                (!IsFree(LocateCell(segment, x + cellSize * di, z)) ||
                 !IsFree(LocateCell(segment, x, z + cellSize * dj)))) {
                continue;
            }
            const double length = cellSize * std::hypot(double(di), double(dj));
            const double cost = wayCost[cell] + StepCost(length, next);
            if (cost < wayCost[next]) {
                wayCost[next] = float(cost);
                cameFrom[next] = cell;
                HeapOffer(next);
            }
        }
    }
}

// The cheapest way from the start piece's centre to the goal cells; returns the goal cell
// reached, or noCell.
int SearchWay()
{
    for (int cell = 0; cell < maxCells; ++cell) {
        wayCost[cell] = INFINITY;
        cameFrom[cell] = noCell;
        heapSlot[cell] = -1;
    }
    heapCount = 0;
    const TrackSegment& startPiece = trackTable[startSegment];
    const int start = LocateCell(startSegment, startPiece.x, startPiece.z);
    if (!IsFree(start)) return noCell;
    wayCost[start] = 0;
    HeapOffer(start);
    while (heapCount > 0) {
        const int cell = HeapTake();
        if (IsGoal(cell)) return cell;
        RelaxNeighbours(cell);
    }
    return noCell;
}

// The cells of the way, first to last, as the line's points.
void TraceWay(int goal)
{
    int count = 0;
    for (int cell = goal; cell != noCell && count < maxAutopilotPoints; cell = cameFrom[cell]) {
        ++count;
    }
    autopilotPointCount = count;
    int k = count;
    for (int cell = goal; cell != noCell && k > 0; cell = cameFrom[cell]) {
        autopilotLine[--k] = {CellX(cell), CellZ(cell), 0, 0, SegmentOf(cell)};
    }
}

// Rounds off the corners of the cell path: each inner point moves toward its neighbours'
// middle. The ends stay.
void SmoothLine()
{
    for (int round = 0; round < smoothingRounds; ++round) {
        double previousX = autopilotLine[0].x, previousZ = autopilotLine[0].z;
        for (int k = 1; k + 1 < autopilotPointCount; ++k) {
            AutopilotPoint& point = autopilotLine[k];
            const double x = point.x, z = point.z;
            point.x = 0.25 * previousX + 0.5 * x + 0.25 * autopilotLine[k + 1].x;
            point.z = 0.25 * previousZ + 0.5 * z + 0.25 * autopilotLine[k + 1].z;
            previousX = x;
            previousZ = z;
        }
    }
    autopilotLine[0].distance = 0;
    for (int k = 1; k < autopilotPointCount; ++k) {
        const AutopilotPoint& previous = autopilotLine[k - 1];
        AutopilotPoint& point = autopilotLine[k];
        point.distance = previous.distance + std::hypot(point.x - previous.x, point.z - previous.z);
    }
}

// The turn of the line at point k per unit of distance, measured over curveWindow points on
// each side.
double Curvature(int k)
{
    const int before = std::max(k - curveWindow, 0);
    const int after = std::min(k + curveWindow, autopilotPointCount - 1);
    if (before == k || after == k) return 0;
    const AutopilotPoint& a = autopilotLine[before];
    const AutopilotPoint& b = autopilotLine[k];
    const AutopilotPoint& c = autopilotLine[after];
    const double headingIn = std::atan2(b.x - a.x, b.z - a.z);
    const double headingOut = std::atan2(c.x - b.x, c.z - b.z);
    const double turn = std::fabs(AngleBetween(headingOut - headingIn));
    const double length = 0.5 * (c.distance - a.distance);
    return length > 0 ? turn / length : 0;
}

// Each point's speed: what the vehicle can steer through the curve there, then lowered so that
// braking from it reaches every later point's speed in time.
void SetSpeedLimits()
{
    const VehicleParams& vehicle = vehicleTable[player.vehicle];
    const double turnPower = turnShare * vehicle.agility;
    for (int k = 0; k < autopilotPointCount; ++k) {
        double speed = turnPower / (Curvature(k) + turnShare / vehicle.maxSpeed);
        if (speed > vehicle.maxSpeed) speed = vehicle.maxSpeed;
        if (speed < slowestLineSpeed) speed = slowestLineSpeed;
        autopilotLine[k].speedLimit = speed;
    }
    for (int k = autopilotPointCount - 2; k >= 0; --k) {
        const AutopilotPoint& next = autopilotLine[k + 1];
        const double gap = next.distance - autopilotLine[k].distance;
        const double reachable = std::sqrt(next.speedLimit * next.speedLimit +
                                           brakeSquaredPerUnit * gap);
        if (autopilotLine[k].speedLimit > reachable) autopilotLine[k].speedLimit = reachable;
    }
}

void IndexSegments()
{
    for (int s = 0; s < trackTableSize; ++s) firstPointOf[s] = lastPointOf[s] = -1;
    for (int k = 0; k < autopilotPointCount; ++k) {
        const int s = autopilotLine[k].segment;
        if (firstPointOf[s] < 0) firstPointOf[s] = k;
        lastPointOf[s] = k;
    }
}

// The race start leaves the eye at 80, which the height limit of the first move brings down to
// 70; it is never that high again in the race.
bool RaceJustStarted() { return player.position.y + eyeHeightOffset > highestEye; }

bool LineMatchesRace()
{
    return plannedVehicle == player.vehicle &&
           std::memcmp(plannedTrack, trackTable, sizeof plannedTrack) == 0;
}

// The point of the line nearest to (x, z), looked for on the player's segment and its two
// neighbours, or on the whole line when those have no points.
int NearestPoint(double x, double z)
{
    int first = autopilotPointCount, last = -1;
    for (int s = player.segment - 1; s <= player.segment + 1; ++s) {
        if (s < 0 || s >= trackTableSize || firstPointOf[s] < 0) continue;
        if (firstPointOf[s] < first) first = firstPointOf[s];
        if (lastPointOf[s] > last) last = lastPointOf[s];
    }
    if (last < 0) {
        first = 0;
        last = autopilotPointCount - 1;
    }
    int nearest = first;
    double nearestSquare = INFINITY;
    for (int k = first; k <= last; ++k) {
        const double dx = autopilotLine[k].x - x, dz = autopilotLine[k].z - z;
        if (dx * dx + dz * dz < nearestSquare) {
            nearestSquare = dx * dx + dz * dz;
            nearest = k;
        }
    }
    return nearest;
}

int PointAhead(int from, double distance)
{
    const double wanted = autopilotLine[from].distance + distance;
    int k = from;
    while (k + 1 < autopilotPointCount && autopilotLine[k].distance < wanted) ++k;
    return k;
}

// Whether this pass's move, along the forward of the last frame, at speed would end in a wall
// crash: the square where it ends and the square a little further on both touch a wall.
bool MoveHitsWall(double speed)
{
    const TrackSegment& origin = TrackRecord(player.originSegment);
    const TrackSegment& segment = TrackRecord(player.segment);
    const Vec3& forward = player.forward;
    const double x = origin.x + player.position.x + forward.x * speed - segment.x;
    const double z = origin.z + player.position.z + forward.z * speed - segment.z;
    const double y = player.position.y + eyeHeightOffset + forward.y * speed;
    return MoveCrashesIntoWall(x, z, y, forward);
}

// Whether this pass's move at speed would end within contact of an opponent where it stands.
bool MoveTouchesOpponent(double speed)
{
    const GridVec from = PlayerGridPoint();
    const Vec3& forward = player.forward;
    const double x = from.x + forward.x * speed;
    const double z = from.z + forward.z * speed;
    const double y = from.y + forward.y * speed;
    for (const Opponent& opponent : opponents) {
        if (std::fabs(opponent.world.x - x) < contactReach + contactMargin &&
            std::fabs(opponent.world.z - z) < contactReach + contactMargin &&
            std::fabs(opponent.world.y - y) < contactReach) {
            return true;
        }
    }
    return false;
}

bool MoveHits(double speed) { return MoveHitsWall(speed) || MoveTouchesOpponent(speed); }

// Up, Down or neither, whichever brings the speed nearest to wanted without passing it by
// more than the slack. Returns the speed the keys leave.
double ChooseSpeedKeys(double wanted, bool* up, bool* down)
{
    const double maxSpeed = vehicleTable[player.vehicle].maxSpeed;
    const double speed = player.speed;
    *up = speed + speedStep <= wanted + speedSlack && speed < maxSpeed;
    *down = !*up && speed > wanted + speedSlack;
    // A move into a wall costs health and all the speed: rather not speed up into one, and
    // brake when even the present speed would hit it.
    if (*up && MoveHits(speed + speedStep)) *up = false;
    if (!*up && !*down && speed > 0 && MoveHits(speed)) *down = true;
    return SpeedAfterKeys(speed, maxSpeed, *up, *down);
}

int Clamp(double value, int reach)
{
    const double rounded = std::round(value);
    if (rounded > reach) return reach;
    if (rounded < -reach) return -reach;
    return int(rounded);
}

// Turns the heading by turn: the mouse alone for small turns, the key as well beyond. The keys
// and the mouse both scale with the steering factor of the speed the keys leave.
void Steer(double turn, double speedAfterKeys, bool* left, bool* right, int* mouseDx)
{
    const double factor = SteeringFactorAt(speedAfterKeys);
    *left = *right = false;
    *mouseDx = 0;
    if (factor <= 0) return;
    const double keyTurn = turnStep * factor;
    if (std::fabs(turn) > keyTurnsInMouseReach * keyTurn) {
        *right = turn > 0;
        *left = turn < 0;
        turn -= turn > 0 ? keyTurn : -keyTurn;
    }
    *mouseDx = Clamp(turn / (mouseTurnStep * factor), mouseReach);
}

// Mouse motion up or down that brings the pitch back to level.
int LevelPitch() { return Clamp(-AngleBetween(player.pitch) / mouseTurnStep, mouseReach); }

// D and C move the eye by 3 a pass; the race start leaves it at 70, 10 steps above the cruise
// height. A push by an opponent can leave it a little off; near enough is left alone.
void ChooseHeightKeys(bool* rise, bool* sink)
{
    const double eyeHeight = player.position.y + eyeHeightOffset;
    *rise = eyeHeight < cruiseEyeHeight - heightTolerance;
    *sink = eyeHeight > cruiseEyeHeight + heightTolerance;
}

// The line's right-hand side at point k (a unit vector), from its neighbours.
void LineRight(int k, double* rightX, double* rightZ)
{
    const AutopilotPoint& a = autopilotLine[k > 0 ? k - 1 : k];
    const AutopilotPoint& b = autopilotLine[k + 1 < autopilotPointCount ? k + 1 : k];
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double length = std::hypot(dx, dz);
    *rightX = length > 0 ? dz / length : 1;
    *rightZ = length > 0 ? -dx / length : 0;
}

// How far (x, z) lies to the right of the line at point k.
double RightOfLine(int k, double x, double z)
{
    double rightX, rightZ;
    LineRight(k, &rightX, &rightZ);
    return (x - autopilotLine[k].x) * rightX + (z - autopilotLine[k].z) * rightZ;
}

// An opponent the vehicle at cruise height can touch: one between its two levels, one on its
// way from one level to the other, and one that a level change has left a hair off its level
// (its moves toward a node on its level never quite close the gap).
bool CanTouch(const Opponent& opponent)
{
    const double height = std::fabs(opponent.local.y - cruiseEyeHeight);
    const bool nearBand = height < contactReach + levelDrift;
    const bool stopped = opponent.health < 0 || opponent.runOut == 0 || opponent.target == nullptr;
    return nearBand || (!stopped && opponent.target->y != opponent.local.y);
}

// Whether the vehicle's square fits at point k of the line moved offset to its right, judged
// on the free cells with a margin.
bool RoomAt(int k, double offset)
{
    double rightX, rightZ;
    LineRight(k, &rightX, &rightZ);
    const AutopilotPoint& point = autopilotLine[k];
    const int cell = LocateCell(point.segment, point.x + rightX * offset,
                                point.z + rightZ * offset);
    return IsFree(cell) && cellClearance[cell] >= dodgeClearance;
}

// Where opponent stands against the line, seen from point near.
LinePlace PlaceOnLine(const Opponent& opponent, int near)
{
    const int first = std::max(near - dodgePointsBehind, 0);
    const int last = std::min(near + dodgePointsAhead, autopilotPointCount - 1);
    LinePlace place = {first, 0, 0};
    double nearestSquare = INFINITY;
    for (int k = first; k <= last; ++k) {
        const double dx = opponent.world.x - autopilotLine[k].x;
        const double dz = opponent.world.z - autopilotLine[k].z;
        if (dx * dx + dz * dz < nearestSquare) {
            nearestSquare = dx * dx + dz * dz;
            place.point = k;
        }
    }
    place.along = autopilotLine[place.point].distance - autopilotLine[near].distance;
    place.right = RightOfLine(place.point, opponent.world.x, opponent.world.z);
    return place;
}

// How far the vehicle can move from the line at point k toward side (1 right, -1 left) and
// still have room, in steps of dodgeScanStep.
double RoomToward(int k, int side)
{
    double reach = 0;
    while (reach < dodgeScanReach && RoomAt(k, side * (reach + dodgeScanStep))) {
        reach += dodgeScanStep;
    }
    return side * reach;
}

// The lane: how far to the right of the line (negative: left) the vehicle should drive. To pass
// the nearest opponent in its way that it could touch, it moves into the middle of the wider gap
// between that opponent and the walls, and keeps to that opponent and that side until it is
// past; with no opponent in the way it drives on the line. playerRight: where the vehicle is,
// to the right of the line.
double ChooseLane(int near, double playerRight)
{
    int chosen = -1;
    LinePlace chosenPlace = {0, dodgeReachAhead, 0};
    for (int i = 0; i < opponentTotal; ++i) {
        if (!CanTouch(opponents[i])) continue;
        const LinePlace place = PlaceOnLine(opponents[i], near);
        if (place.along < -dodgeReachBehind || place.along >= dodgeReachAhead) continue;
        const bool inTheWay = std::fabs(place.right - playerRight) < dodgeSpace + dodgeWander;
        if (i == dodgedOpponent || (inTheWay && place.along < chosenPlace.along)) {
            chosen = i;
            chosenPlace = place;
            if (i == dodgedOpponent) break;
        }
    }
    if (chosen < 0) {
        dodgedOpponent = -1;
        return 0;
    }
    const double leftWall = RoomToward(chosenPlace.point, -1);
    const double rightWall = RoomToward(chosenPlace.point, 1);
    const double leftGap = chosenPlace.right - dodgeSpace - leftWall;
    const double rightGap = rightWall - chosenPlace.right - dodgeSpace;
    if (chosen != dodgedOpponent) {
        dodgedOpponent = chosen;
        dodgeSide = rightGap > leftGap ? 1 : -1;
    }
    if ((dodgeSide > 0 ? rightGap : leftGap) < 0) dodgeSide = -dodgeSide;
    if (dodgeSide > 0) {
        return rightGap < 0 ? 0 : 0.5 * (chosenPlace.right + dodgeSpace + rightWall);
    }
    return leftGap < 0 ? 0 : 0.5 * (leftWall + chosenPlace.right - dodgeSpace);
}

// The lane held where there is room both beside the vehicle and at the aim.
double KeepLaneInRoom(double lane, int near, int aim)
{
    const double leftmost = std::max(RoomToward(near, -1), RoomToward(aim, -1));
    const double rightmost = std::min(RoomToward(near, 1), RoomToward(aim, 1));
    if (lane < leftmost) lane = leftmost;
    if (lane > rightmost) lane = rightmost;
    return leftmost <= rightmost ? lane : 0;
}

// Moves the lane toward wanted by at most laneStep a pass, so that the vehicle changes lanes
// smoothly.
void MoveLane(double wanted)
{
    if (wanted > laneOffset + laneStep) {
        laneOffset += laneStep;
    } else if (wanted < laneOffset - laneStep) {
        laneOffset -= laneStep;
    } else {
        laneOffset = wanted;
    }
}

// The turn of the heading, in (-pi, pi], that points from (x, z) at line point aim moved into
// the lane.
double TurnToward(int aim, double x, double z)
{
    double rightX, rightZ;
    LineRight(aim, &rightX, &rightZ);
    const double aimX = autopilotLine[aim].x + rightX * laneOffset;
    const double aimZ = autopilotLine[aim].z + rightZ * laneOffset;
    return AngleBetween(std::atan2(aimX - x, aimZ - z) - player.heading);
}

void HoldKey(int scanCode, bool down) { SetVirtualKey(scanCode, down ? 1 : 0); }

}   // namespace

void PlanAutopilotLine()
{
    std::memcpy(plannedTrack, trackTable, sizeof plannedTrack);
    plannedVehicle = player.vehicle;
    plannedEndSegment = FindEndSegment();
    autopilotPointCount = 0;
    if (plannedEndSegment >= 0) {
        MarkFreeCells();
        MeasureClearance();
        const int goal = SearchWay();
        if (goal != noCell) TraceWay(goal);
    }
    SmoothLine();
    SetSpeedLimits();
    IndexSegments();
}

void DriveAutopilot()
{
    if (!LineMatchesRace()) PlanAutopilotLine();
    if (RaceJustStarted()) {
        laneOffset = 0;
        dodgedOpponent = -1;
        dodgeSide = 1;
    }
    if (autopilotPointCount == 0) {
        ReleaseAutopilotKeys();
        return;
    }
    // This pass's move still goes along the forward of the last frame; the turn made now
    // shows from the next move on, so aim from where this move ends.
    const TrackSegment& origin = TrackRecord(player.originSegment);
    const double x = origin.x + player.position.x + player.forward.x * player.speed;
    const double z = origin.z + player.position.z + player.forward.z * player.speed;
    const int near = NearestPoint(x, z);
    const int aim = PointAhead(near, aimBase + aimPerSpeed * std::fabs(player.speed));
    MoveLane(ChooseLane(near, RightOfLine(near, x, z)));
    laneOffset = KeepLaneInRoom(laneOffset, near, aim);
    const double turn = TurnToward(aim, x, z);

    // Pointing away from the aim, slow down: the slower, the sharper the vehicle turns.
    const double aimShare = 1 - std::fabs(turn) / aimMiss;
    double wanted = autopilotLine[near].speedLimit * (aimShare > 0 ? aimShare : 0);
    if (wanted < crawlSpeed) wanted = crawlSpeed;

    bool up, down, left, right, rise, sink;
    int mouseDx;
    const double speedAfterKeys = ChooseSpeedKeys(wanted, &up, &down);
    Steer(turn, speedAfterKeys, &left, &right, &mouseDx);
    ChooseHeightKeys(&rise, &sink);
    HoldKey(scanUp, up);
    HoldKey(scanDown, down);
    HoldKey(scanLeft, left);
    HoldKey(scanRight, right);
    HoldKey(scanD, rise);
    HoldKey(scanC, sink);
    AddVirtualMouseMotion(mouseDx, LevelPitch());
}

void ReleaseAutopilotKeys()
{
    for (int scanCode : drivingKeys) SetVirtualKey(scanCode, 0);
}
