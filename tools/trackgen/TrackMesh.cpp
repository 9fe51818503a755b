#include "tools/trackgen/TrackMesh.h"

#include <algorithm>
#include <functional>

namespace trackgen {

namespace {

constexpr double halfCell = cellSize / 2.0;
const int axisSteps[sideCount][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};   // by Side

// One side of one solid cell, seen from outside: `out` points away from the cell, `across`
// runs along the side. A point is given by its offset along out, its offset along across
// (both from the cell centre) and its height above the floor.
struct CellSide {
    double cx, cz;
    int out[2], across[2];
    Point At(double alongOut, double alongAcross, double height) const {
        return {cx + out[0] * alongOut + across[0] * alongAcross, floorY + height,
                cz + out[1] * alongOut + across[1] * alongAcross};
    }
};

// A face swept upward: at height h it is the horizontal segment from left(h) to right(h).
using Edge = std::function<Point(double)>;

void AddSweptFace(TrackMeshes& meshes, const Edge& left, const Edge& right, double top,
                  const Point& facing) {
    const double cuts[] = {0.0, kerbTop, wallBand, topBandStart, wallTop};
    for (int band = 0; band + 1 < 5 && cuts[band] < top; ++band) {
        const double h0 = cuts[band], h1 = std::min(cuts[band + 1], top);
        const std::vector<Point> corners{left(h0), right(h0), right(h1), left(h1)};
        const bool isTrim = h1 <= kerbTop || h0 >= topBandStart;
        if (isTrim)
            meshes.trim.AddFace(corners, facing);
        else
            meshes.walls.AddTexturedFace(corners, facing);
    }
}

void AddSolidCell(TrackMeshes& meshes, const CellGrid& grid, int i, int j) {
    const double top = grid.At(i, j) == Cell::obstacle ? obstacleTop : wallTop;
    for (int s = 0; s < sideCount; ++s) {
        CellSide side{double(CellCentre(i)), double(CellCentre(j)),
                      {axisSteps[s][0], axisSteps[s][1]},
                      {-axisSteps[s][1], axisSteps[s][0]}};
        const int ni = i + side.out[0], nj = j + side.out[1];
        const int ai = side.across[0], aj = side.across[1];
        const bool lowOpen = grid.IsOpen(i - ai, j - aj), highOpen = grid.IsOpen(i + ai, j + aj);
        if (grid.IsOpen(ni, nj)) {
            // A slope: cut back by h / 2 from this side and from each open end.
            const Point facing{double(side.out[0]), 0.5, double(side.out[1])};
            AddSweptFace(
                meshes,
                [&](double h) { return side.At(halfCell - h / 2, -halfCell + (lowOpen ? h / 2 : 0), h); },
                [&](double h) { return side.At(halfCell - h / 2, halfCell - (highOpen ? h / 2 : 0), h); },
                top, facing);
            continue;
        }
        if (ni < 0 || nj < 0 || ni >= gridSize || nj >= gridSize) continue;
        // The neighbour is solid too: where it is cut back at an end and this cell is not,
        // that end of the shared side shows.
        const Point facing{double(side.out[0]), 0.0, double(side.out[1])};
        if (grid.IsOpen(ni - ai, nj - aj) && !lowOpen)
            AddSweptFace(
                meshes, [&](double h) { return side.At(halfCell, -halfCell, h); },
                [&](double h) { return side.At(halfCell, -halfCell + h / 2, h); }, top, facing);
        if (grid.IsOpen(ni + ai, nj + aj) && !highOpen)
            AddSweptFace(
                meshes, [&](double h) { return side.At(halfCell, halfCell - h / 2, h); },
                [&](double h) { return side.At(halfCell, halfCell, h); }, top, facing);
    }
}

const Point up{0, 1, 0};

// The corners of a square of floor `cells` cells wide from the low x and z corner of cell (i, j).
std::vector<Point> FloorSquare(int i, int j, int cells) {
    const double x0 = CellCentre(i) - halfCell, z0 = CellCentre(j) - halfCell;
    const double x1 = x0 + cells * cellSize, z1 = z0 + cells * cellSize;
    return {{x0, floorY, z0}, {x1, floorY, z0}, {x1, floorY, z1}, {x0, floorY, z1}};
}

bool IsPlainRoad(const CellGrid& grid, int i, int j) {
    return grid.IsOpen(i, j) && !grid.trim[i][j];
}

// The 2 x 2 block of cells whose first cell (even column and row) holds (i, j) is all plain
// road.
bool InPlainBlock(const CellGrid& grid, int i, int j) {
    const int i0 = i - i % 2, j0 = j - j % 2;
    return IsPlainRoad(grid, i0, j0) && IsPlainRoad(grid, i0 + 1, j0) &&
           IsPlainRoad(grid, i0, j0 + 1) && IsPlainRoad(grid, i0 + 1, j0 + 1);
}

// Plain road is laid as one 80 x 80 square per block of 2 x 2 plain cells (from an even column
// and row), given with the block's first cell, elsewhere cell by cell: fewer, larger faces are
// fewer edges for the renderer to walk on every line, and a tile still spans no more than 80
// units. A painted cell is trim, one face per cell.
void AddFloorCell(TrackMeshes& meshes, const CellGrid& grid, int i, int j) {
    if (grid.trim[i][j]) {
        meshes.trim.AddFace(FloorSquare(i, j, 1), up);
    } else if (!InPlainBlock(grid, i, j)) {
        meshes.plain.AddTexturedFace(FloorSquare(i, j, 1), up);
    } else if (i % 2 == 0 && j % 2 == 0) {
        meshes.plain.AddTexturedFace(FloorSquare(i, j, 2), up);
    }
}

}  // namespace

TrackMeshes BuildTrackMeshes(const CellGrid& grid) {
    TrackMeshes meshes;
    for (int j = 0; j < gridSize; ++j)
        for (int i = 0; i < gridSize; ++i) {
            if (grid.At(i, j) == Cell::open)
                AddFloorCell(meshes, grid, i, j);
            else
                AddSolidCell(meshes, grid, i, j);
        }
    return meshes;
}

}  // namespace trackgen
