// SPDX-License-Identifier: MIT
// The texture picture: eight 64 x 64 tiles stacked from the top, in the shared palette.
// Tile 1 the start and finish beam (also material 1 on vehicles), tiles 2 to 5 vehicle paints,
// tile 6 the walls, tile 7 the road, tile 8 spare. The renderer stretches one whole tile over
// each polygon, in whatever direction its first edge runs, so no tile has a top or a side.
#pragma once

#include "tools/mediagen/Encode.h"

constexpr int tileSize = 64;
constexpr int tileCount = 8;

IndexedPicture MakeTexturePicture();
