// One frame of the race: simulation step, draw list, geometry, spans, bars, pixels.
#pragma once

#include "content/Mesh.h"
#include "core/Math.h"

constexpr int workMeshCapacity = 800;   // vertices and polygons of the working mesh

// The mesh of the entry being drawn, in the frame of the player's position. Its arrays are
// allocated once at start-up (AllocateWorkBuffers) and never grow.
extern Mesh workMesh;
extern Mat3 objectOrientation;   // rotation of the opponent whose part is being drawn

void AllocateWorkBuffers();
void FreeWorkBuffers();

void RaceFrame();
void InstanceMesh(const Mesh* source, const Vec3& offset);
void OrientMesh(int opponent, const Mesh* mesh);

// The steps of a race frame, for the frame itself and for measuring its drawing work.
// Appends the start/finish beam at the first listed start or end piece (at most one).
void AppendBeamEntry();
// Appends the three parts of opponent (0..5) when it is on one of the three visible segments.
void AppendOpponentEntries(int opponent);
// Instances every listed mesh and enters its polygons into the edge tables.
void EnterDrawList();
// The speed and health bars, appended to the span list.
void AddRaceBars();
