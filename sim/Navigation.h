// Queries on the waypoint graphs: an opponent's heading to its target, its choice of the next
// waypoint, and the free-space test of the player's vehicle against the walls.
#pragma once

#include <cstdint>

#include "content/Waypoints.h"

#include "sim/Opponents.h"

GridVec DirectionToTarget(const Opponent* opponent);
void ChooseNextWaypoint(int index);
// 1 if the point (x, z from the centre of the player's segment, y above the floor) lies
// inside a wall.
int IsBlocked(double x, double z, double y);
int IsNeighbourOpen(const WaypointGraph* graph, int x, int z);

// The game's single pseudo-random generator: state = state * 214013 + 2531011 (mod 2^32),
// value = (state >> 16) & 32767.
void SeedRandom(uint32_t seed);
int NextRandom();
