// SPDX-License-Identifier: MIT
// The reader of the game's VRML mesh files.
#pragma once

#include "content/Mesh.h"

// LoadMesh results.
constexpr int meshOk = 0;
constexpr int meshErrorOpen = 1;          // file cannot be opened, or no "coordIndex"
constexpr int meshErrorPoints = 2;        // no "Coordinate3" / "[", point list not closed by
                                          // "]", count mismatch, or a coordinate not finite
constexpr int meshErrorFaces = 5;         // face list not closed by "]", or count mismatch
constexpr int meshErrorCorners = 10;      // a face of more than 8 corners
constexpr int meshErrorIndex = 11;        // a face index outside the point list
constexpr int meshErrorFewCorners = 12;   // a face of fewer than 3 corners
constexpr int meshErrorDegenerate = 13;   // a face whose first three corners span no plane
constexpr int meshErrorTooLarge = 14;     // more points or faces than the working mesh holds

// Reads fileName (a game file name, "Meshes\Balken.wrl") into mesh, giving every polygon the
// low 16 bits of material. Writes the point and face counts to standard output. Returns one of
// the codes above; on failure the mesh is left empty, with nothing allocated, and the reason
// goes to standard error. The mesh's previous arrays are not freed: pass an empty mesh.
int LoadMesh(Mesh* mesh, int material, const char* fileName);

// Frees both arrays and leaves the mesh empty.
void FreeMesh(Mesh* mesh);
