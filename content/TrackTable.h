// SPDX-License-Identifier: MIT
// The track of the level being raced: one TrackSegment per track piece, on a grid of 640-unit
// squares, with guard records before and after. Built by ReadLevelMap at each race start.
#pragma once

#include <cstdint>

#include "core/Math.h"

struct TrackSegment {
    int32_t type;         // 0 guard, 1..16 and 19..20 pieces, 17 start, 18 end; mesh slot
    int32_t graphIndex;   // waypoint graph 0..36; 36 start, 3 end, -1 guard
    Vec3 nextDir;         // unit step toward the next segment; 0 on the end piece and after
    Vec3 prevDir;         // unit step toward the previous segment
    int32_t x, y, z;      // centre of the square in world units; x, z multiples of 640
};

constexpr int trackTableSize = 100;   // records; a level file holds at most 94 pieces
constexpr int maxLevelPieces = trackTableSize - 6;
constexpr int startSegment = 2;   // the start piece's record
constexpr int startPieceType = 17;
constexpr int endPieceType = 18;
constexpr int guardType = 0;
constexpr int trackSquare = 640;   // world units per track square

// The level's segments, indexed by segment number; see ReadLevelMap for the layout.
extern TrackSegment trackTable[trackTableSize];
