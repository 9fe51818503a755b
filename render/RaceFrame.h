// SPDX-License-Identifier: MIT
// The drawing of a race frame: the draw list through the geometry pipeline and the rasteriser
// into spans, the bars, the pixels. The game's step comes first (sim/RaceStep.h); the order of
// a whole race pass is the game's (app/Drawing.cpp).
#pragma once

#include "content/Mesh.h"
#include "core/Math.h"

struct DrawingSurface;

constexpr int workMeshCapacity = maxMeshElements;   // vertices and polygons of the working mesh

// The mesh of the entry being drawn, in the frame of the player's position. Its arrays are
// allocated once at start-up (AllocateWorkBuffers) and never grow.
extern Mesh workMesh;
extern Mat3 objectOrientation;   // rotation of the opponent whose part is being drawn

void AllocateWorkBuffers();
void FreeWorkBuffers();

void InstanceMesh(const Mesh* source, const Vec3& offset);
void OrientMesh(int opponent, const Mesh* mesh);

// The steps of drawing a race frame, in their order, for the frame itself and for measuring.
// The frustum of the current view, empty edge tables, the rasteriser's records from the first.
void BeginRaceDrawing();
// Instances every listed mesh and enters its polygons into the edge tables.
void EnterDrawList();
// The speed and health bars, appended to the span list (after ScanEdges).
void AddRaceBars();
// Writes the spans into surface between the platform's begin and end of direct access; nothing
// when there is no surface or it is not the 8-bit one (a race that ended this pass switched).
void DrawRaceSpans(DrawingSurface* surface);
