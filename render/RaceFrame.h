// SPDX-License-Identifier: MIT
// The drawing of a race frame from the view it is handed: the draw list through the geometry
// pipeline and the rasteriser into spans, the bars, the pixels. The order of a whole race pass
// is the game's (app/Pass.cpp).
#pragma once

#include <cstdint>

#include "content/Mesh.h"
#include "core/Math.h"
#include "render/View.h"

struct DrawingSurface;

constexpr int workMeshCapacity = maxMeshElements;   // vertices and polygons of the working mesh

// The mesh of the entry being drawn, in the frame of the player's position. Its arrays are
// allocated once at start-up (AllocateWorkBuffers) and never grow.
extern Mesh workMesh;
extern Mat3 objectOrientation;   // rotation of the mover whose part is being drawn
// An entry of a catalogue mesh that lies wholly beside the view is passed over before its
// vertices are placed (true, the default); false places and clips every entry, the reference
// the default is tested against. Either way the same polygons reach the rasteriser.
extern bool cullEntriesOutside;
extern int32_t entriesPassedOver;   // entries passed over since start-up

void AllocateWorkBuffers();
void FreeWorkBuffers();

void InstanceMesh(const Mesh* source, const Vec3& offset);
// The working mesh: mesh turned to face along direction (x, y, z, y the height), its planes
// turned with it.
void OrientMesh(const Vec3& direction, const Mesh* mesh);

// The steps of drawing a race frame, in their order, for the frame itself and for measuring.
// The frustum of view, empty edge tables, the rasteriser's records from the first.
void BeginRaceDrawing(const View& view);
// Instances every listed mesh of view and enters its polygons into the edge tables.
void EnterDrawList(const View& view);
// The speed and health bars (the view's bars 0 and 1), appended to the span list (after
// ScanEdges).
void AddRaceBars(const View& view);
// Writes the spans into surface between the platform's begin and end of direct access; nothing
// when there is no surface or it is not the 8-bit one (a race that ended this pass switched).
void DrawRaceSpans(DrawingSurface* surface);
