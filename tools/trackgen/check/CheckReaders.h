// SPDX-License-Identifier: MIT
// The content check's own readers of the three file formats, written from the formats
// (token rules, keyword scan, two-pass mesh reading, node and link codes) and sharing no code
// with the generator, so that a generator fault cannot hide in a shared helper.
#pragma once

#include <string>
#include <vector>

namespace trackcheck {

struct P3 {
    double x, y, z;
};

struct CheckMesh {
    std::vector<P3> points;
    std::vector<std::vector<int>> faces;   // indices as written
};

// The game's LoadMesh on a file: 0 on success or its error code (1 open / no coordIndex,
// 2 points, 5 faces, 10 more than 8 corners); -1 for a face index outside the point list.
int ReadMesh(const std::string& path, CheckMesh* mesh);

struct CheckNode {
    int x, z, y;                  // decoded position
    std::vector<int> linkCodes;   // as written
};

// Graph file grammar: node count, node codes up to -1, then per node a skipped token and link
// codes up to -1. Returns "" or what is wrong (unreadable, count mismatch, bad codes, more
// than 15 links).
std::string ReadGraph(const std::string& path, std::vector<CheckNode>* nodes);

// The link code table: the step and the height a link code reaches from a node.
void LinkTarget(const CheckNode& from, int linkCode, int* x, int* z, int* y);

struct CheckEntry {
    int direction, code;
};

// Level map grammar: pairs up to the terminator -1 in direction position.
std::string ReadLevel(const std::string& path, std::vector<CheckEntry>* entries);

}   // namespace trackcheck
