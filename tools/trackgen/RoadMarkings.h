// SPDX-License-Identifier: MIT
// The markings of a straight's road, flat colour (the trim part) so that they read the same
// whatever the road's tiles do: an edge line along each side, a little inside the kerb, wherever
// a wall stands beside the road, and dashes along the centre line. Both are symmetric about the
// piece's centre, so they read the same in both directions of travel and line up across the
// seams of straights laid end to end (dashes every 160 units, 80 long, ending 40 short of each
// border). A marking is laid only over plain road, never over painted cells (start grid, start
// and finish lines) or open ground beside the road.
//
// Markings lie markingLift above the floor, facing up: the rasteriser orders surfaces by depth
// where an edge begins, ties going to the surface that arrives, so a marking in the road's plane
// would lose to every road triangle that begins under it. Lifted, it is nearer than the road
// along every ray from above (by markingLift / eye height, at least 0.35 %), whatever the
// rounding. The collision test knows only the road under it; 0.25 units is within the content
// check's tolerance and far below anything a player can see.
#pragma once

#include "tools/trackgen/PieceFace.h"
#include "tools/trackgen/PieceGrid.h"

namespace trackgen {

constexpr double markingLift = 0.25;   // above the floor
constexpr double edgeLineInset = 10;   // from the foot of the wall to the line
constexpr double edgeLineWidth = 6;
constexpr double dashWidth = 8;
constexpr double dashLength = 80;
constexpr double dashPeriod = 160;   // a quarter of the piece: seams keep the rhythm

// The markings of a piece that opens to `first` and `second` (the start piece: +z twice): a
// straight's, or none where the two sides are not on one axis (curves).
PieceFaces RoadMarkings(const CellGrid& grid, Side first, Side second);

}   // namespace trackgen
