// SPDX-License-Identifier: MIT
// Waypoint graphs derived from a piece's cell grid and its exit side.
#pragma once

#include <string>
#include <vector>

#include "tools/trackgen/PieceGrid.h"

namespace trackgen {

constexpr int maxLinkCount = 15;   // link codes per node the game's reader takes

struct GraphNode {
    int i, j;                     // cell column and row
    int level;                    // 0 lower (height 20), 1 upper (height 60)
    int distance;                 // weighted distance to the exit side (0 on the exit border)
    std::vector<int> linkCodes;   // best first; an exit link steps off the exit side
};

// Node code: 32 (row - 1) + 2 (col - 1) + level with 1-based row, col and level.
int NodeCode(int i, int j, int level);

// Link code 1..16 for a step (di, dj) in -1..1 that reaches the given level; 0 for no step.
int LinkCode(int di, int dj, int level);

// Every free cell at each level is a node (open cells at both levels, obstacle cells at the
// upper one), in ascending node code. Links lead only to neighbours strictly closer to the
// exit side, the best first (the move on a shortest path, straight ahead, same level first);
// nodes on the exit border have one exit link straight off the square at their own level and
// no other link. Distances: 2 per straight step, 3 per diagonal step, 2 more for a change of
// level; a diagonal step needs both cells beside it free (open ones when it touches the
// lower level), so that no move cuts a wall or a pyramid.
std::vector<GraphNode> BuildGraph(const CellGrid& grid, Side exitSide);

// The text of a waypoint graph file.
std::string GraphFileText(const std::vector<GraphNode>& nodes);

// "" or the first fault: a node without links, more than 15 links.
std::string ValidateGraph(const std::vector<GraphNode>& nodes);

}   // namespace trackgen
