// SPDX-License-Identifier: MIT
// A face of a track piece before it is written: its outline, the side it is seen from and the
// part mesh it goes to. The piece's ground (TrackMesh), its road markings (RoadMarkings) and its
// landmarks (Landmarks) are all built as these, then mended and written together.
#pragma once

#include <vector>

#include "tools/trackgen/MeshBuilder.h"

namespace trackgen {

// Which part mesh a face goes to: road (material 7), walls (material 6) or trim (material -1,
// flat palette index 1).
enum class Part { road, walls, trim };

struct PieceFace {
    std::vector<Point> corners;
    Point facing;
    Part part;
    bool tookCorners = false;   // a neighbour's corner was added on one of its edges
};
using PieceFaces = std::vector<PieceFace>;

}   // namespace trackgen
