// SPDX-License-Identifier: MIT
// Polygon meshes as read from the game's VRML files.
#pragma once

#include <cstdint>

#include "core/Math.h"

constexpr int maxPolygonCorners = 8;   // corners of a polygon, also after clipping
// The most vertices and the most polygons one mesh may have: the renderer's working mesh holds
// this many, so the reader refuses a larger mesh.
constexpr int maxMeshElements = 800;

struct MeshVertex {
    double x, y, z;      // the point in the object's own coordinates
    int32_t projIndex;   // working copies only: index of its projection this entry, or
                         // -1 not yet projected, -2 never cached (clip-created)
};

struct MeshPolygon {
    int32_t vertexCount;                       // corners, 3..8
    MeshVertex* vertices[maxPolygonCorners];   // corners in file order
    double texCoords[maxPolygonCorners][2];    // (u, v) per corner; the reader fills 0..2
    double planeOffset;                        // normal . p = planeOffset on the polygon
    Vec3 normal;                               // unit normal from the first three corners
    int16_t material;                          // > 0 texture tile, <= 0 flat colour
};

// An empty mesh (both counts 0, no arrays) is valid and draws nothing.
struct Mesh {
    int32_t polygonCount;
    int32_t vertexCount;
    MeshPolygon* polygons;   // exactly polygonCount entries, owned by the mesh
    MeshVertex* vertices;    // exactly vertexCount entries, owned by the mesh
};
