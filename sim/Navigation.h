// SPDX-License-Identifier: MIT
// Queries on the waypoint graphs: an opponent's heading to its target, its choice of the next
// waypoint, and the free-space test of the player's vehicle against the walls.
#pragma once

#include <cstdint>

#include "content/TrackTable.h"
#include "content/Waypoints.h"

#include "sim/Opponents.h"

// The TrackTable record at index, or a guard record (type 0, no graph, no directions, centre 0)
// for an index outside the table: whoever looks past the ends sees guards.
const TrackSegment& TrackRecord(int index);
// The waypoint graph of a segment, or null for a guard record, an index outside the table or a
// graphIndex outside the graph table.
const WaypointGraph* SegmentGraph(int segment);

// The player's world point in the opponents' (x, z, y) order, y the eye height above the floor.
GridVec PlayerGridPoint();

// Unit vector from the opponent's local position to its target; zero without a target or when
// the opponent stands exactly on it.
GridVec DirectionToTarget(const Opponent* opponent);
// Opponent index has reached its target: picks the next one (on an exit link, in the next
// segment). playerPoint is the player's point as it was before any push in this update. An
// opponent left without a sound next target stops where it is: runOut 0 ends its updates, and
// it keeps its target and its speed. Like every stopped opponent it can still be shoved on by
// half that speed when another runs into it.
void ChooseNextWaypoint(int index, const GridVec& playerPoint);
// The same with the player's current point.
void ChooseNextWaypoint(int index);
// 1 if the point (x, z from the centre of the player's segment, y above the floor) lies
// inside a wall. A player segment without a graph (a guard record) is solid throughout, so a
// vehicle that strays into one is turned back by the wall crash.
int IsBlocked(double x, double z, double y);
// The same test for a point measured from the centre of any segment, against that segment's
// graph: the one definition of "inside a wall" for every vehicle.
int IsBlockedOnSegment(int segment, double x, double z, double y);
int IsNeighbourOpen(const WaypointGraph* graph, int x, int z);
