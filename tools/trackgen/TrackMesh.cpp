// SPDX-License-Identifier: MIT
#include "tools/trackgen/TrackMesh.h"

#include <algorithm>
#include <cmath>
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
    Point At(double alongOut, double alongAcross, double height) const
    {
        return {cx + out[0] * alongOut + across[0] * alongAcross, floorY + height,
                cz + out[1] * alongOut + across[1] * alongAcross};
    }
};

// A face swept upward: at height h it is the horizontal segment from left(h) to right(h).
using Edge = std::function<Point(double)>;

void AddSweptFace(PieceFaces& faces, const Edge& left, const Edge& right, double top,
                  const Point& facing)
{
    const double cuts[] = {0.0, kerbTop, topBandStart, wallTop};
    for (int band = 0; band + 1 < 4 && cuts[band] < top; ++band) {
        const double h0 = cuts[band], h1 = std::min(cuts[band + 1], top);
        const bool isTrim = h1 <= kerbTop || h0 >= topBandStart;
        faces.push_back({{left(h0), right(h0), right(h1), left(h1)},
                         facing,
                         isTrim ? Part::trim : Part::walls,
                         false});
    }
}

// Index of cell (i, j) along the axis that `across` runs on.
int IndexAcross(const int across[2], int i, int j) { return across[0] != 0 ? i : j; }

// A run of wall cells along one side of the road, all with open ground on that side, laid as
// one slope: the cells of a group of `largestGroup` (or, where not all of them qualify, of
// half as many) from a multiple of that many along the wall, so that the walls break where
// the road's squares do. `first` and `last` are the run's offsets from cell (i, j) along
// `across`, in cells; a single cell is a run from 0 to 0.
struct WallRun {
    int first, last;
    bool laidHere;   // cell (i, j) lays the run (its lowest index); the others skip it
};

WallRun FindWallRun(const CellGrid& grid, int i, int j, const int out[2], const int across[2])
{
    const int index = IndexAcross(across, i, j);
    const int sign = across[0] + across[1];   // across runs + or - along its axis
    auto slopes = [&](int k) {                // cell k along the axis has a slope on this side
        const int ci = across[0] != 0 ? k : i, cj = across[0] != 0 ? j : k;
        return grid.At(ci, cj) == Cell::wall && grid.IsOpen(ci + out[0], cj + out[1]);
    };
    for (int size = largestWallRun; size > 1; size /= 2) {
        const int start = index - index % size;
        bool all = true;
        for (int k = start; k < start + size; ++k) all = all && slopes(k);
        if (!all) continue;
        const int a = (start - index) * sign, b = (start + size - 1 - index) * sign;
        return {std::min(a, b), std::max(a, b), index == start};
    }
    return {0, 0, true};
}

void AddSolidCell(PieceFaces& faces, const CellGrid& grid, int i, int j)
{
    const double top = grid.At(i, j) == Cell::obstacle ? obstacleTop : wallTop;
    for (int s = 0; s < sideCount; ++s) {
        CellSide side{double(CellCentre(i)),
                      double(CellCentre(j)),
                      {axisSteps[s][0], axisSteps[s][1]},
                      {-axisSteps[s][1], axisSteps[s][0]}};
        const int ni = i + side.out[0], nj = j + side.out[1];
        const int ai = side.across[0], aj = side.across[1];
        const bool lowOpen = grid.IsOpen(i - ai, j - aj), highOpen = grid.IsOpen(i + ai, j + aj);
        if (grid.IsOpen(ni, nj)) {
            // A slope: cut back by h / 2 from this side and from each open end of its run.
            const Point facing{double(side.out[0]), 0.5, double(side.out[1])};
            const WallRun run = FindWallRun(grid, i, j, side.out, side.across);
            if (!run.laidHere) continue;
            const double low = run.first * cellSize - halfCell,
                         high = run.last * cellSize + halfCell;
            const bool lowCut = grid.IsOpen(i + (run.first - 1) * ai, j + (run.first - 1) * aj);
            const bool highCut = grid.IsOpen(i + (run.last + 1) * ai, j + (run.last + 1) * aj);
            AddSweptFace(
                faces,
                [&](double h) { return side.At(halfCell - h / 2, low + (lowCut ? h / 2 : 0), h); },
                [&](double h) {
                    return side.At(halfCell - h / 2, high - (highCut ? h / 2 : 0), h);
                },
                top, facing);
            continue;
        }
        if (ni < 0 || nj < 0 || ni >= gridSize || nj >= gridSize) continue;
        // The neighbour is solid too: where it is cut back at an end and this cell is not,
        // that end of the shared side shows.
        const Point facing{double(side.out[0]), 0.0, double(side.out[1])};
        if (grid.IsOpen(ni - ai, nj - aj) && !lowOpen)
            AddSweptFace(
                faces, [&](double h) { return side.At(halfCell, -halfCell, h); },
                [&](double h) { return side.At(halfCell, -halfCell + h / 2, h); }, top, facing);
        if (grid.IsOpen(ni + ai, nj + aj) && !highOpen)
            AddSweptFace(
                faces, [&](double h) { return side.At(halfCell, halfCell - h / 2, h); },
                [&](double h) { return side.At(halfCell, halfCell, h); }, top, facing);
    }
}

const Point up{0, 1, 0};

// The corners of a square of floor `cells` cells wide from the low x and z corner of cell (i, j).
std::vector<Point> FloorSquare(int i, int j, int cells)
{
    const double x0 = CellCentre(i) - halfCell, z0 = CellCentre(j) - halfCell;
    const double x1 = x0 + cells * cellSize, z1 = z0 + cells * cellSize;
    return {{x0, floorY, z0}, {x1, floorY, z0}, {x1, floorY, z1}, {x0, floorY, z1}};
}

bool IsPlainRoad(const CellGrid& grid, int i, int j)
{
    return grid.IsOpen(i, j) && !grid.trim[i][j];
}

// The block of size x size cells from a multiple of size in column and row that holds (i, j)
// is all plain road.
bool InPlainBlock(const CellGrid& grid, int i, int j, int size)
{
    const int i0 = i - i % size, j0 = j - j % size;
    for (int a = i0; a < i0 + size; ++a)
        for (int b = j0; b < j0 + size; ++b)
            if (!IsPlainRoad(grid, a, b)) return false;
    return true;
}

// Plain road is laid in the largest squares of plain cells that fit (largestRoadBlock cells,
// else half as many, from multiples of that many in column and row), each given with its first
// cell, elsewhere cell by cell: fewer, larger faces are fewer edges for the renderer to walk on
// every line. A painted cell is trim, one face per cell.
void AddFloorCell(PieceFaces& faces, const CellGrid& grid, int i, int j)
{
    if (grid.trim[i][j]) {
        faces.push_back({FloorSquare(i, j, 1), up, Part::trim, false});
        return;
    }
    for (int size = largestRoadBlock; size > 1; size /= 2)
        if (InPlainBlock(grid, i, j, size)) {
            if (i % size == 0 && j % size == 0)
                faces.push_back({FloorSquare(i, j, size), up, Part::road, false});
            return;
        }
    faces.push_back({FloorSquare(i, j, 1), up, Part::road, false});
}

constexpr double onEdge = 1e-3;   // the mesh files' resolution

bool SameCorner(const Point& a, const Point& b)
{
    const Point d = a - b;
    return DotProduct(d, d) <= onEdge * onEdge;
}

// Where `p` lies strictly inside the edge from a to b: its fraction along the edge, else -1.
double FractionOnEdge(const Point& a, const Point& b, const Point& p)
{
    const Point edge = b - a, offset = p - a;
    const double length2 = DotProduct(edge, edge);
    const double t = DotProduct(offset, edge) / length2;
    const Point off = offset - edge * t;
    const double length = std::sqrt(length2);
    if (t * length <= onEdge || (1 - t) * length <= onEdge) return -1;
    return DotProduct(off, off) <= onEdge * onEdge ? t : -1;
}

// Every corner of any face that lies inside another face's edge becomes a corner of that face
// too, so that faces meeting along a stretch of edge share its end corners: a long edge and the
// two short edges beside it would otherwise round differently on the screen and let the sky
// through between them.
void MendJunctions(PieceFaces& faces, const std::vector<Point>& seamCorners)
{
    std::vector<Point> corners = seamCorners;
    for (const PieceFace& face : faces)
        corners.insert(corners.end(), face.corners.begin(), face.corners.end());
    for (PieceFace& face : faces) {
        std::vector<Point> mended;
        for (size_t k = 0; k < face.corners.size(); ++k) {
            const Point& a = face.corners[k];
            const Point& b = face.corners[(k + 1) % face.corners.size()];
            std::vector<std::pair<double, Point>> inside;
            for (const Point& p : corners) {
                const double t = FractionOnEdge(a, b, p);
                if (t > 0) inside.push_back({t, p});
            }
            std::sort(inside.begin(), inside.end(),
                      [](const auto& l, const auto& r) { return l.first < r.first; });
            mended.push_back(a);
            for (const auto& [t, p] : inside) mended.push_back(p);
        }
        face.tookCorners = mended.size() > face.corners.size();
        face.corners = mended;
    }
}

PieceFaces GroundFaces(const CellGrid& grid)
{
    PieceFaces faces;
    for (int j = 0; j < gridSize; ++j)
        for (int i = 0; i < gridSize; ++i) {
            if (grid.At(i, j) == Cell::open) AddFloorCell(faces, grid, i, j);
            else AddSolidCell(faces, grid, i, j);
        }
    for (PieceFace& face : faces) {   // a band that ends in a point repeats that corner
        std::vector<Point> kept;
        for (const Point& p : face.corners)
            if (kept.empty() || !SameCorner(kept.back(), p)) kept.push_back(p);
        while (kept.size() > 1 && SameCorner(kept.front(), kept.back())) kept.pop_back();
        face.corners = kept;
    }
    return faces;
}

}   // namespace

std::vector<Point> BorderCorners(const CellGrid& grid, Side side)
{
    const bool alongX = side == plusX || side == minusX;
    const double border = side == plusX || side == plusZ ? halfPiece : -halfPiece;
    std::vector<Point> found;
    for (const PieceFace& face : GroundFaces(grid))
        for (const Point& p : face.corners)
            if (std::fabs((alongX ? p.x : p.z) - border) <= onEdge) found.push_back(p);
    return found;
}

TrackMeshes BuildTrackMeshes(const CellGrid& grid, const std::vector<Point>& seamCorners,
                             bool closedFarEnd, const PieceFaces& extras)
{
    PieceFaces faces = GroundFaces(grid);
    if (closedFarEnd) {
        // A wall across the road on the far border, from the foot of one side wall to the
        // other's, banded like every wall and facing back down the course; cut across into
        // faces no wider than the walls' so that each keeps its tile.
        const double half = (openingLast - openingFirst + 1) * cellSize / 2.0;
        const double cuts[] = {-half, -half / 2, 0, half / 2, half};
        auto at = [&](double x, double h) {   // the outer cuts follow the side walls' slope
            const double out = x <= -half ? -h / 2 : (x >= half ? h / 2 : 0);
            return Point{x + out, floorY + h, double(halfPiece)};
        };
        for (int k = 0; k + 1 < 5; ++k)
            AddSweptFace(
                faces, [&](double h) { return at(cuts[k], h); },
                [&](double h) { return at(cuts[k + 1], h); }, wallTop, Point{0, 0, -1});
    }
    faces.insert(faces.end(), extras.begin(), extras.end());
    MendJunctions(faces, seamCorners);
    TrackMeshes meshes;
    for (const PieceFace& face : faces) {
        // Trim is flat colour and keeps its faces whole, unless a face took a neighbour's
        // corner on an edge: then it is cut into triangles too, so that no face has a corner
        // on a straight stretch of its outline.
        if (face.part == Part::road) meshes.plain.AddTexturedFace(face.corners, face.facing);
        else if (face.part == Part::walls) meshes.walls.AddTexturedFace(face.corners, face.facing);
        else if (!face.tookCorners) meshes.trim.AddFace(face.corners, face.facing);
        else meshes.trim.AddTexturedFace(face.corners, face.facing);
    }
    return meshes;
}

}   // namespace trackgen
