// SPDX-License-Identifier: MIT
#include "tools/trackgen/PieceGrid.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace trackgen {

namespace {

CellGrid AllWalls()
{
    CellGrid grid;
    for (auto& column : grid.cells)
        for (Cell& cell : column) cell = Cell::wall;
    std::memset(grid.trim, 0, sizeof grid.trim);
    return grid;
}

bool InOpening(int index) { return index >= openingFirst && index <= openingLast; }

// The straight along x: the eight central rows open over the whole length.
CellGrid StraightAlongX()
{
    CellGrid grid = AllWalls();
    for (int i = 0; i < gridSize; ++i)
        for (int j = openingFirst; j <= openingLast; ++j) grid.cells[i][j] = Cell::open;
    return grid;
}

// Distance of a cell centre from the corner (+320, +320) that every curve turns around.
double CornerDistance(int i, int j)
{
    return std::hypot(double(halfPiece - CellCentre(i)), double(halfPiece - CellCentre(j)));
}

// Gerade02: a straight along x, widened by a bay on its +z side, with pyramids to fly over.
CellGrid Gerade02()
{
    CellGrid grid = StraightAlongX();
    for (int i = 5; i <= 10; ++i)
        for (int j = 12; j <= 13; ++j) grid.cells[i][j] = Cell::open;
    const int pyramids[][2] = {{3, 5}, {6, 9}, {8, 12}, {10, 6}, {13, 9}};
    for (const auto& p : pyramids) grid.cells[p[0]][p[1]] = Cell::obstacle;
    return grid;
}

// Kurve01: a round quarter ring from +z to +x, radii 160 to 480 around the corner.
CellGrid Kurve01()
{
    CellGrid grid = AllWalls();
    for (int i = 0; i < gridSize; ++i)
        for (int j = 0; j < gridSize; ++j) {
            const double r = CornerDistance(i, j);
            if (r >= 160 && r <= 480) grid.cells[i][j] = Cell::open;
        }
    return grid;
}

// Kurve02: a square corner: the two straights meet in a plaza with three pyramids.
CellGrid Kurve02()
{
    CellGrid grid = AllWalls();
    for (int i = openingFirst; i < gridSize; ++i)
        for (int j = openingFirst; j < gridSize; ++j)
            if (InOpening(i) || InOpening(j)) grid.cells[i][j] = Cell::open;
    const int pyramids[][2] = {{6, 6}, {9, 5}, {5, 9}};
    for (const auto& p : pyramids) grid.cells[p[0]][p[1]] = Cell::obstacle;
    return grid;
}

// Kurve03: a wide sweeping curve, bulging outward in its middle, split into two lanes by a
// 2 x 2 island on the diagonal.
CellGrid Kurve03()
{
    CellGrid grid = AllWalls();
    for (int i = 0; i < gridSize; ++i)
        for (int j = 0; j < gridSize; ++j) {
            const double dx = halfPiece - CellCentre(i), dz = halfPiece - CellCentre(j);
            const double r = std::hypot(dx, dz);
            const double angle = std::atan2(dz, dx);             // 0 at the +x exit
            const double bulge = 70.0 * std::sin(2.0 * angle);   // widest on the diagonal
            if (r >= 160 && r <= 480 + bulge) grid.cells[i][j] = Cell::open;
        }
    for (int i = 9; i <= 10; ++i)
        for (int j = 9; j <= 10; ++j) grid.cells[i][j] = Cell::wall;
    return grid;
}

// The start piece: the straight along z, closed behind by three rows of wall, the opponents'
// grid boxes painted on the floor (columns x = -60 and -20, rows z = 100, 180, 260) and the
// start line across the centre.
CellGrid Start()
{
    CellGrid grid = RotateGrid(StraightAlongX(), 1);
    for (int i = 0; i < gridSize; ++i)
        for (int j = 0; j < 3; ++j) grid.cells[i][j] = Cell::wall;
    for (int i = 6; i <= 7; ++i)
        for (int j = 10; j <= 14; j += 2) grid.trim[i][j] = true;
    for (int i = openingFirst; i <= openingLast; ++i)
        for (int j = 7; j <= 8; ++j) grid.trim[i][j] = (i + j) % 2 == 1;
    return grid;
}

// The end piece: exactly the cells of the straight along z (it uses graph file 4), with the
// chequered finish line on both sides of its centre line z = 0.
CellGrid Ende()
{
    CellGrid grid = RotateGrid(StraightAlongX(), 1);
    for (int i = openingFirst; i <= openingLast; ++i)
        for (int j = 7; j <= 8; ++j) grid.trim[i][j] = (i + j) % 2 == 0;
    return grid;
}

const int axisSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};   // +x, +z, -x, -z

}   // namespace

Cell CellGrid::At(int i, int j) const
{
    if (i < 0 || j < 0 || i >= gridSize || j >= gridSize) return Cell::wall;
    return cells[i][j];
}

CellGrid ModelGrid(Model model)
{
    switch (model) {
        case Model::gerade01: return StraightAlongX();
        case Model::gerade02: return Gerade02();
        case Model::kurve01: return Kurve01();
        case Model::kurve02: return Kurve02();
        case Model::kurve03: return Kurve03();
        case Model::start: return Start();
        case Model::ende: return Ende();
    }
    return AllWalls();
}

CellGrid RotateGrid(const CellGrid& grid, int quarterTurns)
{
    CellGrid turned = grid;
    for (int turn = 0; turn < ((quarterTurns % 4) + 4) % 4; ++turn) {
        const CellGrid from = turned;
        // One quarter turn maps the centre (x, z) to (-z, x): cell (i, j) goes to (15 - j, i).
        for (int i = 0; i < gridSize; ++i)
            for (int j = 0; j < gridSize; ++j) {
                turned.cells[gridSize - 1 - j][i] = from.cells[i][j];
                turned.trim[gridSize - 1 - j][i] = from.trim[i][j];
            }
    }
    return turned;
}

CellGrid SegmentTypeGrid(int type)
{
    const SegmentType& info = SegmentTypeInfo(type);
    return RotateGrid(ModelGrid(info.model), info.rotation / 90);
}

void SideCell(Side side, int k, int* i, int* j)
{
    switch (side) {
        case plusX:
            *i = gridSize - 1;
            *j = k;
            return;
        case plusZ:
            *i = k;
            *j = gridSize - 1;
            return;
        case minusX:
            *i = 0;
            *j = k;
            return;
        case minusZ:
            *i = k;
            *j = 0;
            return;
    }
}

std::string ValidateGrid(const CellGrid& grid, Side firstSide, Side secondSide)
{
    for (int s = 0; s < sideCount; ++s) {
        const Side side = static_cast<Side>(s);
        const bool opens = side == firstSide || side == secondSide;
        for (int k = 0; k < gridSize; ++k) {
            int i, j;
            SideCell(side, k, &i, &j);
            const Cell want = opens && InOpening(k) ? Cell::open : Cell::wall;
            if (grid.cells[i][j] != want)
                return std::string("border cell on side ") + SideName(side) + " at " +
                       std::to_string(k) + " is not as the opening rule says";
        }
    }
    int openCount = 0, firstI = -1, firstJ = -1;
    for (int i = 0; i < gridSize; ++i)
        for (int j = 0; j < gridSize; ++j) {
            const Cell cell = grid.cells[i][j];
            if (grid.trim[i][j] && cell != Cell::open)
                return "trim painted on a cell that is not open";
            if (cell == Cell::open && openCount++ == 0) firstI = i, firstJ = j;
            if (cell == Cell::obstacle)
                for (const auto& step : axisSteps)
                    if (!grid.IsOpen(i + step[0], j + step[1]))
                        return "obstacle at " + std::to_string(i) + "," + std::to_string(j) +
                               " is not surrounded by open cells";
            if (cell == Cell::wall && ((grid.IsOpen(i - 1, j) && grid.IsOpen(i + 1, j)) ||
                                       (grid.IsOpen(i, j - 1) && grid.IsOpen(i, j + 1))))
                return "wall cell " + std::to_string(i) + "," + std::to_string(j) +
                       " has open cells on both sides of one axis";
        }
    // Every free cell (open or obstacle) must be reachable from every other.
    std::vector<int> stack{firstI * gridSize + firstJ};
    bool seen[gridSize][gridSize] = {};
    seen[firstI][firstJ] = true;
    int reached = 0;
    while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        ++reached;
        for (const auto& step : axisSteps) {
            const int i = c / gridSize + step[0], j = c % gridSize + step[1];
            if (grid.At(i, j) != Cell::wall && !seen[i][j]) {
                seen[i][j] = true;
                stack.push_back(i * gridSize + j);
            }
        }
    }
    int freeCount = 0;
    for (int i = 0; i < gridSize; ++i)
        for (int j = 0; j < gridSize; ++j) freeCount += grid.cells[i][j] != Cell::wall;
    if (reached != freeCount) return "free cells are not all connected";
    return "";
}

}   // namespace trackgen
