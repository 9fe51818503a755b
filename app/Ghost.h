// SPDX-License-Identifier: MIT
// The ghost of the best run: the player's path through a race, one pose a step, kept beside the
// level's best time, and raced against in the next race of that level with that vehicle as a
// copy of the player's vehicle in flat colours of its own. The ghost is only drawn: it never
// collides and changes nothing of the game.
#pragma once

#include <cstdint>

#include "core/Math.h"
#include "render/View.h"

// The longest path kept: ten minutes of steps at 30 a second. A longer run keeps its first ten
// minutes, and its ghost stops there.
constexpr int32_t maxGhostPoses = 18000;
constexpr int32_t ghostMover = viewMoverCapacity - 1;   // the view's mover the ghost is

// Where the player was after one step: position from the centre of originSegment, as the
// player's state holds it, and the angles.
struct GhostPose {
    int32_t segment;
    int32_t originSegment;
    Vec3 position;
    double heading, pitch, roll;
};

// A path of count poses, one for each step from the race's first.
struct GhostPath {
    GhostPose* poses;   // maxGhostPoses records, allocated once at start-up
    int32_t count;
};

// Whether ghosts are raced (ghost = yes, with best times kept).
bool GhostsRaced();

// At start-up when ghosts are raced: the buffers of the path being driven and of the path
// being raced against.
void AllocateGhostPaths();
void FreeGhostPaths();

// A race of level with vehicle starts: the path driven is empty, and the path raced against is
// the one kept with the best time of that level and vehicle (none when there is none).
void BeginGhostRace(int level, int vehicle);
// After a step: the player's pose is added to the path driven (until it is full).
void RecordGhostPose();
// The path driven in this race so far.
const GhostPath& DrivenGhostPath();
// The path raced against (count 0 when there is none).
const GhostPath& RacedGhostPath();

// The pose the ghost shows after step (1 = the race's first): the raced path's pose of that
// step, its last pose after its end. False when there is no path.
bool GhostPoseAt(int32_t step, GhostPose* pose);

// Appends the ghost to a race view after step: the three parts of the player's vehicle in the
// ghost's colours, when the ghost's segment is one of the three the view shows.
void AddGhostToView(int32_t step, View* view);
