// SPDX-License-Identifier: MIT
// The catalogue meshes' polygons in the form the race frame draws them: each corner pointing at
// the working vertex of its index, with its texture coordinates. Built once when the content is
// loaded, so that a frame writes only the working vertices of an entry, not its polygons.
#pragma once

#include "content/Mesh.h"

// Points corner j of to at working vertex i of workVertices, where i is the index of source
// polygon k's corner j in source's vertices, and copies the corners' texture coordinates. A
// corner outside source's vertices leaves to with no corners, which draws nothing. Writes
// only the corners and their count.
void PointCorners(const Mesh* source, int k, MeshVertex* workVertices, MeshPolygon* to);

// Builds the tables of every mesh of the catalogue as it is now, against the working mesh's
// vertices (both allocated before); replaces any tables built before.
void BuildMeshTables();
void FreeMeshTables();
// The working polygons of mesh, one per polygon, when it is a catalogue mesh whose table was
// built from it as it is (the same arrays and counts); null otherwise. Their normal and
// planeOffset are the drawing's own to write (a turned mesh's planes).
MeshPolygon* MeshTableOf(const Mesh* mesh);
// How far from its own origin the farthest vertex of mesh lies, when it is a catalogue mesh
// with a table (MeshTableOf), as its vertices were when the table was built (a loaded mesh's
// vertices never move; content loaded anew has new arrays and new tables); -1 otherwise.
// Turning the mesh about its origin keeps its vertices within that reach.
double MeshReachOf(const Mesh* mesh);
