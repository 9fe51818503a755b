// SPDX-License-Identifier: MIT
// What the contact sheet shows: one view per track piece, the beam, the start with its beam and
// each vehicle from four sides, each drawn by the game's own race pipeline.
#pragma once

#include <string>
#include <vector>

#include "content/Mesh.h"
#include "platform/Platform.h"
#include "core/Math.h"

namespace contactsheet {

constexpr int maxCellMeshes = 4;

// One cell: the meshes drawn together at the origin, and the eye that looks at them.
struct CellView {
    std::string label;
    const Mesh* meshes[maxCellMeshes];
    int meshCount;
    Vec3 eye;      // the player's position
    Vec3 target;   // the point the view is aimed at
};

// Every cell of the sheet, in sheet order, from the loaded mesh catalogue.
std::vector<CellView> SheetViews();

// What drawing one cell produced.
struct CellResult {
    int drawnPixels;       // pixels of the view not left as sky
    int droppedPolygons;   // polygons the pipeline or the rasteriser had no room for
};

// Aims the player's eye, runs the meshes through the pipeline into the span list, and draws
// the spans into surface (640 x 480, 8 bits per pixel).
CellResult DrawCell(const CellView& cell, DrawingSurface* surface);

}   // namespace contactsheet
