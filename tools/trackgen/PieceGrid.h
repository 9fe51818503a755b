// SPDX-License-Identifier: MIT
// The single description of every track piece: its 16 x 16 grid of 40-unit cells. The meshes
// (TrackMesh) and the waypoint graphs (Graphs) are both derived from it, so the picture and the
// collision cannot disagree.
#pragma once

#include <string>

#include "tools/trackgen/PieceTable.h"

namespace trackgen {

constexpr int gridSize = 16;      // cells per side
constexpr int cellSize = 40;      // world units per cell
constexpr int halfPiece = 320;    // the piece square is -320..320 in x and z
constexpr int openingFirst = 4;   // an open side opens the eight central cells 4..11,
constexpr int openingLast = 11;   // -160..160 in world units, at both levels

// What a cell is, seen by the collision test (IsBlocked) and the waypoint graphs:
// open: a node at both levels, road on the floor;
// obstacle: a node only at the upper level, a 40-high pyramid that can be flown over;
// wall: no node, solid up to the wall top.
enum class Cell : unsigned char { wall, open, obstacle };

// Column i runs along x (cell centre x = 40 i - 300), row j along z (centre z = 40 j - 300).
struct CellGrid {
    Cell cells[gridSize][gridSize];   // [i][j]
    bool trim[gridSize][gridSize];    // open cells whose floor is painted with the trim part
    Cell At(int i, int j) const;      // outside the grid: wall
    bool IsOpen(int i, int j) const { return At(i, j) == Cell::open; }
};

inline int CellCentre(int index) { return cellSize * index - (halfPiece - cellSize / 2); }

CellGrid ModelGrid(Model model);                               // the piece at rotation 0
CellGrid RotateGrid(const CellGrid& grid, int quarterTurns);   // counter-clockwise, +x to +z
CellGrid SegmentTypeGrid(int type);                            // the grid of segment type 1..20

// Checks the rules every piece obeys: exactly the eight central cells open on each open side
// and none elsewhere on the border, obstacles with four open neighbours, no wall cell between
// two open cells on one axis, all open cells connected. Returns "" or the first fault.
std::string ValidateGrid(const CellGrid& grid, Side firstSide, Side secondSide);

// Border cell (i, j) of the cell at position k (0..15) along the given side.
void SideCell(Side side, int k, int* i, int* j);

}   // namespace trackgen
