// SPDX-License-Identifier: MIT
// Waypoint graph files: for each piece code (and the start piece) the free cells of its square
// and the links between them.
//
// A file is read and checked whole before its graph is built; a refused file leaves its graph
// empty, exactly like a file that was never read, so lookups on it yield null.
#include "content/Waypoints.h"

#include <cstdint>
#include <cstdio>

#include "content/TokenReader.h"

WaypointGraph waypointGraphs[graphCount];

namespace {

constexpr int listEnd = -1;   // ends the node list and every link list
constexpr int nodeWeight = 100;
constexpr int cellSize = 40;      // world units per waypoint cell
constexpr int cellOrigin = 340;   // x = 40 col - 340, z = 40 row - 340
constexpr int cellsPerRow = 16;
constexpr int codesPerRow = 2 * cellsPerRow;   // two heights per cell
constexpr int lowerHeight = 20;
constexpr int upperHeight = 60;
constexpr int linkCodeCount = 16;   // 1..8 lead to the lower level, 9..16 to the upper
constexpr int lowerLinkCodes = 8;

// Link code 1..8 (and 9..16 alike) -> the step to the neighbouring cell.
const int linkStepX[lowerLinkCodes] = {-cellSize, 0,         cellSize, -cellSize,
                                       cellSize,  -cellSize, 0,        cellSize};
const int linkStepZ[lowerLinkCodes] = {cellSize, cellSize,  cellSize,  0,
                                       0,        -cellSize, -cellSize, -cellSize};

// A graph file as read and checked, before it becomes a WaypointGraph.
struct GraphFile {
    int nodeCount;
    int nodeCodes[maxGraphNodes];
    int linkCounts[maxGraphNodes];
    int linkCodes[maxGraphNodes][maxLinks];
};

// Reads the node codes up to the -1; there must be exactly file->nodeCount of them.
bool ReadNodeList(TokenReader* reader, const char* fileName, GraphFile* file)
{
    int count = 0;
    for (;;) {
        if (!ReadToken(reader)) {
            ReportRefusal(fileName, "node list does not end with -1");
            return false;
        }
        const int code = TokenInt(reader->token);
        if (code == listEnd) {
            break;
        }
        if (code < 1 || code > maxGraphNodes) {
            ReportRefusal(fileName, "node code %d outside 1 to %d", code, maxGraphNodes);
            return false;
        }
        if (count == file->nodeCount) {
            ReportRefusal(fileName, "more node codes than the count %d", file->nodeCount);
            return false;
        }
        file->nodeCodes[count++] = code;
    }
    if (count != file->nodeCount) {
        ReportRefusal(fileName, "%d node codes for the count %d", count, file->nodeCount);
        return false;
    }
    return true;
}

// Reads one node's link list: a skipped token, then the link codes up to the -1.
bool ReadLinkList(TokenReader* reader, const char* fileName, GraphFile* file, int node)
{
    if (!ReadToken(reader)) {
        ReportRefusal(fileName, "no link list for node %d", node + 1);
        return false;
    }
    int count = 0;
    for (;;) {
        if (!ReadToken(reader)) {
            ReportRefusal(fileName, "link list of node %d does not end with -1", node + 1);
            return false;
        }
        const int code = TokenInt(reader->token);
        if (code == listEnd) {
            break;
        }
        if (code < 1 || code > linkCodeCount) {
            ReportRefusal(fileName, "node %d: link code %d outside 1 to %d", node + 1, code,
                          linkCodeCount);
            return false;
        }
        if (count == maxLinks) {
            ReportRefusal(fileName, "node %d has more than %d links", node + 1, maxLinks);
            return false;
        }
        file->linkCodes[node][count++] = code;
    }
    file->linkCounts[node] = count;
    return true;
}

bool ReadGraphFile(TokenReader* reader, const char* fileName, GraphFile* file)
{
    if (!ReadToken(reader)) {
        ReportRefusal(fileName, "no node count");
        return false;
    }
    file->nodeCount = TokenInt(reader->token);
    if (file->nodeCount < 0 || file->nodeCount > maxGraphNodes) {
        ReportRefusal(fileName, "node count %d outside 0 to %d", file->nodeCount, maxGraphNodes);
        return false;
    }
    if (!ReadNodeList(reader, fileName, file)) {
        return false;
    }
    for (int node = 0; node < file->nodeCount; ++node) {
        if (!ReadLinkList(reader, fileName, file, node)) {
            return false;
        }
    }
    return true;
}

void FreeGraph(WaypointGraph* graph)
{
    delete[] graph->nodes;
    graph->nodes = nullptr;
    graph->nodeCount = 0;
}

// The cell and height a link code leads to from a node: the step of the code, then the level
// the code asks for.
void NeighbourPosition(const Waypoint& from, int linkCode, int* x, int* z, int* y)
{
    *x = from.x;
    *z = from.z;
    *y = from.y;
    if (linkCode >= 1 && linkCode <= linkCodeCount) {
        const int step = (linkCode - 1) % lowerLinkCodes;
        *x += linkStepX[step];
        *z += linkStepZ[step];
    }
    if (*y == upperHeight && linkCode <= lowerLinkCodes) {
        *y = lowerHeight;
    } else if (*y == lowerHeight && linkCode > lowerLinkCodes) {
        *y = upperHeight;
    }
}

// Slot of a position in the square's 16 x 16 x 2 grid, or -1 when no node code decodes to it.
int GridSlot(int x, int z, int y)
{
    if (y != lowerHeight && y != upperHeight) {
        return -1;
    }
    const int64_t dx = int64_t{x} + cellOrigin, dz = int64_t{z} + cellOrigin;
    if (dx % cellSize != 0 || dz % cellSize != 0) {
        return -1;
    }
    const int64_t col = dx / cellSize, row = dz / cellSize;
    if (col < 1 || col > cellsPerRow || row < 1 || row > cellsPerRow) {
        return -1;
    }
    return static_cast<int>((row - 1) * codesPerRow + (col - 1) * 2 + (y == upperHeight ? 1 : 0));
}

// Places every node first, then resolves the links, so a link may lead to any node. A link
// leads to the first node in the list at its cell and height, as FindNeighbour finds it; the
// slot table holds that first node for each cell and height, so no link searches the list.
void BuildGraph(const GraphFile& file, WaypointGraph* graph)
{
    static int firstNodeAt[maxGraphNodes];   // grid slot -> first node there, -1 for none
    for (int& node : firstNodeAt) {
        node = -1;
    }
    graph->nodeCount = file.nodeCount;
    graph->nodes = file.nodeCount > 0 ? new Waypoint[file.nodeCount]() : nullptr;
    for (int i = 0; i < file.nodeCount; ++i) {
        const NodePosition position = DecodeNodeCode(file.nodeCodes[i]);
        graph->nodes[i] = {position.x, position.z, position.y, nodeWeight, {}, 0};
        const int slot = GridSlot(position.x, position.z, position.y);
        if (slot >= 0 && firstNodeAt[slot] < 0) {
            firstNodeAt[slot] = i;
        }
    }
    for (int i = 0; i < file.nodeCount; ++i) {
        Waypoint& node = graph->nodes[i];
        for (int k = 0; k < file.linkCounts[i]; ++k) {
            int x, z, y;
            NeighbourPosition(node, file.linkCodes[i][k], &x, &z, &y);
            const int slot = GridSlot(x, z, y);
            const int target = slot >= 0 ? firstNodeAt[slot] : -1;
            node.links[k] = target >= 0 ? &graph->nodes[target] : nullptr;
        }
        node.linkCount = file.linkCounts[i];
    }
}

}   // namespace

int LoadWaypointGraphs()
{
    static GraphFile file;   // about 40 KB: kept off the stack
    for (WaypointGraph& graph : waypointGraphs) {
        FreeGraph(&graph);
    }
    int result = 0;
    for (int n = 1; n <= graphCount; ++n) {
        WaypointGraph* graph = &waypointGraphs[n - 1];
        char fileName[32];
        std::snprintf(fileName, sizeof fileName, "courses\\kursini%d.tki", n);
        TokenReader reader;
        if (!OpenTokens(&reader, fileName)) {
            return 1;   // this graph and the later ones stay empty
        }
        if (!ReadGraphFile(&reader, fileName, &file)) {
            result = 1;
            continue;
        }
        BuildGraph(file, graph);
    }
    return result;
}

NodePosition DecodeNodeCode(int code)
{
    // 64-bit so that no code, however wild, overflows.
    const int64_t c = code;
    int64_t r = c % codesPerRow;
    if (r == 0) {
        r = codesPerRow;
    }
    const int64_t col = (r + 1) / 2;
    const int64_t row = (c - 1) / codesPerRow + 1;
    return {static_cast<int32_t>(cellSize * col - cellOrigin),
            static_cast<int32_t>(cellSize * row - cellOrigin),
            c % 2 == 0 ? upperHeight : lowerHeight};
}

Waypoint* FindWaypoint(const WaypointGraph* graph, int x, int z, int y)
{
    if (graph == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < graph->nodeCount; ++i) {
        Waypoint* node = &graph->nodes[i];
        if (node->x == x && node->z == z && node->y == y) {
            return node;
        }
    }
    return nullptr;
}

Waypoint* FindNeighbour(const WaypointGraph* graph, int node, int linkCode)
{
    if (graph == nullptr || node < 0 || node >= graph->nodeCount) {
        return nullptr;
    }
    int x, z, y;
    NeighbourPosition(graph->nodes[node], linkCode, &x, &z, &y);
    return FindWaypoint(graph, x, z, y);
}
