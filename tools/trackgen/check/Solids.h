// SPDX-License-Identifier: MIT
// Vehicle parts as solids, and whether two of them pass through each other. The rasteriser
// compares depths where an edge starts, so faces that intersect are sorted wrongly past their
// line of intersection; parts may touch, but never overlap.
#pragma once

#include <vector>

#include "tools/trackgen/check/CheckReaders.h"
#include "tools/trackgen/check/Junctions.h"

namespace trackcheck {

struct Solid {
    std::vector<P3> corners;
    std::vector<CornerList> faces;
};

// The closed solids of a mesh: its faces grouped by the corners they share.
std::vector<Solid> SplitSolids(const CheckMesh& mesh);

// How deep two convex solids overlap: the least overlap of their shadows on every axis that can
// separate two convex solids (the face normals of both and the crossings of their edges).
// At most 0 when they lie apart or only touch.
double OverlapDepth(const Solid& a, const Solid& b);

}   // namespace trackcheck
