// SPDX-License-Identifier: MIT
// Waypoint graphs: for each piece and direction of travel, the free cells of its 16 x 16 grid
// of 40-unit cells at two heights, with links to the reachable neighbours.
#pragma once

#include <cstdint>

constexpr int maxLinks = 15;         // links per node
constexpr int graphCount = 37;       // graph n - 1 belongs to piece code n; 36 the start piece
constexpr int maxGraphNodes = 512;   // 16 x 16 cells x 2 levels

struct Waypoint {
    int32_t x;   // cell centre offset from the segment centre: -300..300 by 40
    int32_t z;
    int32_t y;                   // height: 20 lower level, 60 upper level
    int32_t weight;              // 100; unused
    Waypoint* links[maxLinks];   // neighbours in file order; null = an exit link
    int32_t linkCount;
};

struct WaypointGraph {
    Waypoint* nodes;   // in file order; null when empty
    int32_t nodeCount;
};

// All graphs, indexed by graphIndex. An unread or refused graph is empty.
extern WaypointGraph waypointGraphs[graphCount];

struct NodePosition {
    int32_t x, z, y;
};

// Reads "courses\kursini1.tki" to "courses\kursini37.tki". Returns 0 when all were read, 1
// when a file cannot be opened (later files are not read) or a file was refused (its graph
// stays empty, the later files are still read). A refused file's reason goes to standard
// error. Graphs loaded before are freed first.
int LoadWaypointGraphs();
NodePosition DecodeNodeCode(int code);
// The first node with exactly these coordinates, or null.
Waypoint* FindWaypoint(const WaypointGraph* graph, int x, int z, int y);
Waypoint* FindNeighbour(const WaypointGraph* graph, int node, int linkCode);
