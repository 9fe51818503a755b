// SPDX-License-Identifier: MIT
#include "tools/trackgen/RoadMarkings.h"

#include "tools/trackgen/TrackMesh.h"

namespace trackgen {

namespace {

// A straight's cells seen along its road: `along` runs with the travel, `across` over it.
struct StraightView {
    const CellGrid& grid;
    bool alongX;
    bool PlainRoad(int along, int across) const
    {
        const int i = alongX ? along : across, j = alongX ? across : along;
        return grid.IsOpen(i, j) && !grid.trim[i][j];
    }
    bool Wall(int along, int across) const
    {
        return grid.At(alongX ? along : across, alongX ? across : along) == Cell::wall;
    }
    // A flat rectangle lifted over the floor, given along and across the road in world units.
    PieceFace Rectangle(double along0, double along1, double across0, double across1) const
    {
        const double y = floorY + markingLift;
        auto at = [&](double along, double across) {
            return alongX ? Point{along, y, across} : Point{across, y, along};
        };
        return {
            {at(along0, across0), at(along1, across0), at(along1, across1), at(along0, across1)},
            Point{0, 1, 0},
            Part::trim};
    }
};

double CellStart(int index) { return CellCentre(index) - cellSize / 2.0; }

// The edge line in row `row` (the road's first or last), its outer border `border` units from
// the piece's centre line: one face per run of plain road cells with a wall beyond them.
void AddEdgeLine(PieceFaces& faces, const StraightView& view, int row, int beyond, double border)
{
    const double sign = border < 0 ? 1 : -1;   // toward the centre line
    const double inner = border + sign * edgeLineInset;
    const double outer = inner + sign * edgeLineWidth;
    for (int k = 0; k < gridSize;) {
        if (!view.PlainRoad(k, row) || !view.Wall(k, beyond)) {
            ++k;
            continue;
        }
        int end = k;
        while (end + 1 < gridSize && view.PlainRoad(end + 1, row) && view.Wall(end + 1, beyond))
            ++end;
        faces.push_back(view.Rectangle(CellStart(k), CellStart(end + 1), inner, outer));
        k = end + 1;
    }
}

// Whether every cell the dash from along0 to along1 crosses, in the two central rows, is plain.
bool DashOnPlainRoad(const StraightView& view, double along0, double along1)
{
    for (int k = 0; k < gridSize; ++k) {
        if (CellStart(k + 1) <= along0 || CellStart(k) >= along1) continue;
        if (!view.PlainRoad(k, gridSize / 2 - 1) || !view.PlainRoad(k, gridSize / 2)) return false;
    }
    return true;
}

}   // namespace

PieceFaces RoadMarkings(const CellGrid& grid, Side first, Side second)
{
    PieceFaces faces;
    const bool firstAlongX = first == plusX || first == minusX;
    const bool secondAlongX = second == plusX || second == minusX;
    if (firstAlongX != secondAlongX) return faces;   // a curve
    const StraightView view{grid, firstAlongX};
    const double roadHalf = (openingLast - openingFirst + 1) * cellSize / 2.0;
    AddEdgeLine(faces, view, openingFirst, openingFirst - 1, -roadHalf);
    AddEdgeLine(faces, view, openingLast, openingLast + 1, roadHalf);
    for (double centre = -halfPiece + dashPeriod / 2; centre < halfPiece; centre += dashPeriod) {
        const double along0 = centre - dashLength / 2, along1 = centre + dashLength / 2;
        if (DashOnPlainRoad(view, along0, along1))
            faces.push_back(view.Rectangle(along0, along1, -dashWidth / 2, dashWidth / 2));
    }
    return faces;
}

}   // namespace trackgen
