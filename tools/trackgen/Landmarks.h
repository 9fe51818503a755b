// SPDX-License-Identifier: MIT
// Landmarks built into the piece meshes: a gantry over the pyramid straight, one over the
// opponents' grid on the start piece and one before the end piece's finish line (the gate beam
// stands over both lines), pylons on the outside of the round curves and the square corner and
// on the sweeper's island. Every landmark lies wholly above the flyable band, at or above the
// wall top (80 above the floor; the player's eye reaches 70, an opponent on the upper lane 60
// plus its model's 15), so nothing that flies touches it and what collides stays what the ground
// shows. Each is a closed solid of boxes that touch but never pass through each other (the
// rasteriser sorts faces by depth where an edge begins), of the trim's flat pink (the gantry's
// posts of steel, the walls' tile). Gantry and pylons are symmetric about the road's centre line
// across them, so they read the same in both directions of travel: the gantry's beam shows the
// same pink board to both.
#pragma once

#include "tools/trackgen/PieceFace.h"
#include "tools/trackgen/PieceTable.h"

namespace trackgen {

constexpr double landmarkBase = 80.0;   // the wall top: the lowest point of any landmark
constexpr double gantryBottom = 96.0;   // the gantry's beam, high over the road
constexpr double gantryTop = 120.0;
constexpr double pylonTop = 160.0;

// The landmarks of a modelled piece, in its coordinates at rotation 0 (none for most).
PieceFaces Landmarks(Model model);

// The faces turned by quarter turns counter-clockwise (+x to +z), as RotateGrid turns cells.
PieceFaces RotateFaces(const PieceFaces& faces, int quarterTurns);

}   // namespace trackgen
