// SPDX-License-Identifier: MIT
// The player's view: its orientation, the origin of the position frame, and the list of
// meshes the race frame draws.
#pragma once

#include <cstdint>

#include "content/Mesh.h"
#include "core/Math.h"

// Rows viewRight (0), viewUp (1) and forward (2): the view's axes in world space.
extern Mat3 viewOrientation;

// Centre of the player's originSegment; meshes are placed at (segment centre - viewOrigin).
extern IntVec3 viewOrigin;

struct DrawEntry {
    const Mesh* mesh;        // catalogue mesh to draw
    int32_t entrySegment;    // TrackTable index at whose centre it is placed
    int32_t entryOpponent;   // opponent the mesh belongs to, or -1 for track parts
};

constexpr int drawListSize = 50;   // a race frame uses at most 12 + 1 + 18
extern DrawEntry drawList[drawListSize];
extern int32_t drawCount;
extern int32_t firstVisibleSegment;   // first of the three consecutive segments drawn

void UpdateCamera();
void BuildViewOrientation();
// The track pieces beyond those the list holds, for a view that reaches further than designed:
// the segment before the listed ones, then the segments after them in track order, three parts
// each, into out (at most capacity entries, whole segments only). Only segments of the track
// count: the list ends at the first guard or the table's end. The game's list is not changed.
int ListFarTrack(DrawEntry* out, int capacity);
// Empties the list as the race start and start-up do: drawCount 0, entry 0 cleared, origin 0.
void ResetDrawList();
