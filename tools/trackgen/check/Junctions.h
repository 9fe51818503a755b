// SPDX-License-Identifier: MIT
// T-junctions: a corner of one face lying inside an edge of another face, away from that edge's
// ends. Two faces that share a stretch of edge without sharing its end corners are drawn with
// a long edge on one side and shorter edges on the other, which round differently on the
// screen and leave a crack between them.
#pragma once

#include <string>
#include <vector>

#include "tools/trackgen/check/CheckReaders.h"

namespace trackcheck {

using CornerList = std::vector<P3>;   // one face's corners in order

struct Junction {
    P3 corner;     // the corner that lies inside the edge
    P3 from, to;   // the edge
};

// Every corner of any face that lies inside an edge of any face, nearer its line than 1/1000
// unit and more than 1/1000 unit from both its ends.
std::vector<Junction> FindJunctions(const std::vector<CornerList>& faces);

// The faces of a mesh as corner lists, moved by `offset`.
std::vector<CornerList> MeshFaces(const CheckMesh& mesh, const P3& offset);

std::string DescribeJunction(const Junction& junction);

}   // namespace trackcheck
