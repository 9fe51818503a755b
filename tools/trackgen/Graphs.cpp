// SPDX-License-Identifier: MIT
#include "tools/trackgen/Graphs.h"

#include <algorithm>
#include <climits>
#include <queue>
#include <tuple>

namespace trackgen {

namespace {

// Finds how far each node of the grid is from the exit side and links it to neighbours that are
// closer. The search runs backwards from the exit border, and the links are then chosen with the
// same MoveAllowed and MoveCost, so distances and links agree. As each link inside the square
// lowers the distance, a walk along the links cannot run in a circle and ends on the exit border.
// Writing the text does not check the nodes; ValidateGraph is a separate call.
constexpr int levelCount = 2;
constexpr int straightCost = 2;
constexpr int diagonalCost = 3;
constexpr int levelChangeCost = 2;

bool NodeExists(const CellGrid& grid, int i, int j, int level)
{
    const Cell cell = grid.At(i, j);
    return cell == Cell::open || (cell == Cell::obstacle && level == 1);
}

bool OnSide(Side side, int i, int j)
{
    switch (side) {
        case plusX: return i == gridSize - 1;
        case plusZ: return j == gridSize - 1;
        case minusX: return i == 0;
        case minusZ: return j == 0;
    }
    return false;
}

// Whether a vehicle may move from (i, j, fromLevel) by (di, dj) to toLevel.
bool MoveAllowed(const CellGrid& grid, int i, int j, int fromLevel, int di, int dj, int toLevel)
{
    if (!NodeExists(grid, i + di, j + dj, toLevel)) return false;
    if (di == 0 || dj == 0) return true;
    const Cell sideA = grid.At(i + di, j), sideB = grid.At(i, j + dj);
    if (sideA == Cell::wall || sideB == Cell::wall) return false;
    // With either end on the lower level, both cells beside a diagonal must be open. Between two
    // upper nodes an obstacle cell beside the move is passed over, and only walls stop it.
    if (std::min(fromLevel, toLevel) == 0) return sideA == Cell::open && sideB == Cell::open;
    return true;
}

int MoveCost(int di, int dj, int fromLevel, int toLevel)
{
    return (di != 0 && dj != 0 ? diagonalCost : straightCost) +
           (fromLevel != toLevel ? levelChangeCost : 0);
}

int Index(int i, int j, int level) { return (j * gridSize + i) * levelCount + level; }

// Weighted distance of every (cell, level) to the exit border; INT_MAX where none.
std::vector<int> ExitDistances(const CellGrid& grid, Side exitSide)
{
    std::vector<int> distance(gridSize * gridSize * levelCount, INT_MAX);
    using Entry = std::tuple<int, int, int, int>;   // distance, j, i, level
    // std::greater puts the smallest distance on top; row, column and level settle ties, so the
    // order of the search is fixed.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (int j = 0; j < gridSize; ++j)
        for (int i = 0; i < gridSize; ++i)
            for (int level = 0; level < levelCount; ++level)
                if (OnSide(exitSide, i, j) && NodeExists(grid, i, j, level)) {
                    distance[Index(i, j, level)] = 0;
                    queue.emplace(0, j, i, level);
                }
    while (!queue.empty()) {
        const auto [d, j, i, level] = queue.top();
        queue.pop();
        // An improved node is pushed again while its older entry stays in the queue; that one,
        // with its larger distance, is dropped here.
        if (d != distance[Index(i, j, level)]) continue;
        // Moves are symmetric, so relax the neighbours that can move to this node.
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di)
                for (int from = 0; from < levelCount; ++from) {
                    if (di == 0 && dj == 0) continue;
                    const int ni = i + di, nj = j + dj;
                    // The neighbour itself is tested first, since MoveAllowed looks only at the
                    // node where a move ends.
                    if (!NodeExists(grid, ni, nj, from) ||
                        !MoveAllowed(grid, ni, nj, from, -di, -dj, level))
                        continue;
                    const int nd = d + MoveCost(di, dj, from, level);
                    if (nd < distance[Index(ni, nj, from)]) {
                        distance[Index(ni, nj, from)] = nd;
                        queue.emplace(nd, nj, ni, from);
                    }
                }
    }
    return distance;
}

void ExitStep(Side side, int* di, int* dj)
{
    static const int steps[sideCount][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    *di = steps[side][0];
    *dj = steps[side][1];
}

}   // namespace

// Column 3, row 2, upper level gives 64 + 6 + 1 + 1 = 72. Codes are unique while i is below 16, as
// 2 * i + level then stays below 32.
int NodeCode(int i, int j, int level) { return 32 * j + 2 * i + level + 1; }

// The level is that of the node reached, not the one left: the step (1, 0) is code 5 to the lower
// level and 13 to the upper.
int LinkCode(int di, int dj, int level)
{
    // The link code table: codes 1..8 for the steps below at height 20, 9..16 at height 60.
    static const int steps[8][2] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0},
                                    {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
    for (int k = 0; k < 8; ++k)
        if (steps[k][0] == di && steps[k][1] == dj) return k + 1 + 8 * level;
    return 0;
}

std::vector<GraphNode> BuildGraph(const CellGrid& grid, Side exitSide)
{
    const std::vector<int> distance = ExitDistances(grid, exitSide);
    std::vector<GraphNode> nodes;
    // Ascending node code: rows j, then columns i, then level.
    for (int j = 0; j < gridSize; ++j)
        for (int i = 0; i < gridSize; ++i)
            for (int level = 0; level < levelCount; ++level) {
                if (!NodeExists(grid, i, j, level)) continue;
                GraphNode node{i, j, level, distance[Index(i, j, level)], {}};
                // A border node has distance 0, so no neighbour can be closer and the candidate
                // search below would leave it without links.
                if (OnSide(exitSide, i, j)) {
                    int di, dj;
                    ExitStep(exitSide, &di, &dj);
                    node.linkCodes.push_back(LinkCode(di, dj, level));
                    nodes.push_back(node);
                    continue;
                }
                struct Candidate {
                    int detour, distance, code;
                };
                std::vector<Candidate> candidates;
                for (int dj = -1; dj <= 1; ++dj)
                    for (int di = -1; di <= 1; ++di)
                        for (int to = 0; to < levelCount; ++to) {
                            if ((di == 0 && dj == 0) || !MoveAllowed(grid, i, j, level, di, dj, to))
                                continue;
                            const int d = distance[Index(i + di, j + dj, to)];
                            // This also drops neighbours without a way to the exit, whose INT_MAX
                            // would overflow in the sum below.
                            if (d >= node.distance) continue;
                            // The extra cost of this move over a shortest path, 0 when it lies on
                            // one. From distance 4, a straight step to a node at 2 gives 2 + 2 - 4
                            // = 0, and a diagonal step to one at 2 gives 2 + 3 - 4 = 1.
                            const int detour = d + MoveCost(di, dj, level, to) - node.distance;
                            candidates.push_back({detour, d, LinkCode(di, dj, to)});
                        }
                // The code differs for each step and level, so no two candidates compare equal and
                // the order does not depend on how std::sort treats ties.
                std::sort(candidates.begin(), candidates.end(),
                          [](const Candidate& a, const Candidate& b) {
                              return std::tie(a.detour, a.distance, a.code) <
                                     std::tie(b.detour, b.distance, b.code);
                          });
                for (const Candidate& c : candidates) node.linkCodes.push_back(c.code);
                nodes.push_back(node);
            }
    return nodes;
}

std::string GraphFileText(const std::vector<GraphNode>& nodes)
{
    std::string text = std::to_string(nodes.size()) + "\n";
    for (size_t k = 0; k < nodes.size(); ++k) {
        text += std::to_string(NodeCode(nodes[k].i, nodes[k].j, nodes[k].level));
        text += (k % 16 == 15) ? "\n" : " ";
    }
    text += "-1\n";
    // Each link list starts with a token the reader skips: the node's own code, as a label.
    for (const GraphNode& node : nodes) {
        text += std::to_string(NodeCode(node.i, node.j, node.level));
        for (int code : node.linkCodes) text += " " + std::to_string(code);
        text += " -1\n";
    }
    return text;
}

std::string ValidateGraph(const std::vector<GraphNode>& nodes)
{
    for (const GraphNode& node : nodes) {
        const std::string where = " at node " +
                                  std::to_string(NodeCode(node.i, node.j, node.level));
        // Tested before the links, because a node with no way out has no links either and would
        // get the less telling message.
        if (node.distance == INT_MAX) return "no way to the exit" + where;
        if (node.linkCodes.empty()) return "no links" + where;
        if (node.linkCodes.size() > size_t(maxLinkCount)) return "more than 15 links" + where;
    }
    return "";
}

}   // namespace trackgen
