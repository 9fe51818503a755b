// One frame of the race: simulation step, draw list, geometry, spans, bars, pixels.
#pragma once

#include "content/Mesh.h"
#include "render/Math.h"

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
