// SPDX-License-Identifier: MIT
// The three part meshes of a track piece (road, walls, trim), derived from its cell grid so that they
// show exactly the solid that the collision test (IsBlocked) finds; besides it, only what that
// test cannot meet: paint a fraction of a unit over the road (RoadMarkings) and landmarks wholly
// above the flyable band (Landmarks), handed in as extra faces.
//
// Mesh coordinates: x and z from -320 to 320, the floor at y = -80 (height h above the floor is
// y = h - 80). A solid cell's solid part at height h is its 40 x 40 square cut back by h / 2 on
// every side whose neighbour is open (IsBlocked), so:
// - the floor of every open cell is road (plain part, in the largest squares of 4 x 4 or 2 x 2
//   plain cells from a multiple of 4 or 2 in column and row, else cell by cell; painted cells:
//   trim part, cell by cell);
// - a wall rises from the border between an open and a solid cell, sloping outward 1 unit for
//   every 2 of height, up to the wall top at height 80 (above the player's 70);
// - an obstacle cell is a pyramid 40 high;
// - where a solid cell's neighbour is cut back on one end and the cell itself is not, the
//   uncovered end of their shared side is a vertical triangle (the inside corners of walls).
// Every slope is cut into bands at heights 8 and 72: the bands 0..8 (kerb) and 72..80 (wall
// top) are trim, the one between them wall. The slopes of a group of 4 (else 2) cells along a
// wall, from a multiple of 4 (2), are one face 160 (80) long where all are wall with road on
// the same side, so a straight's walls break where its road squares do. Large faces are few
// edges for the renderer to walk on every line; the tiles are drawn for them, with their
// seams on the tile's edges (straight on the screen whatever the face's size).
// No T-junctions: wherever two faces share a stretch of edge, they share its end corners (a
// corner that would lie inside a neighbour's edge becomes a corner of that neighbour too).
#pragma once

#include "tools/trackgen/MeshBuilder.h"
#include "tools/trackgen/PieceFace.h"
#include "tools/trackgen/PieceGrid.h"

namespace trackgen {

constexpr double floorY = -80.0;
constexpr double wallTop = 80.0;        // height of the walls above the floor
constexpr double obstacleTop = 40.0;    // height of a pyramid
constexpr double kerbTop = 8.0;         // trim band at the foot of every slope
constexpr double topBandStart = 72.0;   // trim band along the wall top
constexpr int largestRoadBlock = 4;     // road squares of up to 4 x 4 cells (160 units)
constexpr int largestWallRun = 4;       // wall faces along up to 4 cells (160 units)

struct TrackMeshes {
    MeshBuilder plain;   // road, material 7
    MeshBuilder walls;   // "w", material 6
    MeshBuilder trim;    // "g", material -1
};

// The corners of a piece's faces that lie on its border on `side`.
std::vector<Point> BorderCorners(const CellGrid& grid, Side side);

// seamCorners: the border corners of the pieces that can be laid beside this one, in this
// piece's coordinates; where one lies inside an edge of this piece, it becomes a corner there
// too, so that no T-junction opens across the seam either. closedFarEnd: a wall across the
// road on the +z border (the end piece's, which closes the course beyond the finish line).
// extras: faces laid over the ground as they are (road markings, landmarks), in the part each
// names; they share no edge with the ground.
TrackMeshes BuildTrackMeshes(const CellGrid& grid, const std::vector<Point>& seamCorners = {},
                             bool closedFarEnd = false, const PieceFaces& extras = {});

}   // namespace trackgen
