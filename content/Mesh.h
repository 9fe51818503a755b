// Polygon meshes as read from the game's VRML files, and the reader.
#pragma once

#include <cstdint>

#include "core/Math.h"

constexpr int maxPolygonCorners = 8;   // corners of a polygon, also after clipping
// The most vertices and the most polygons one mesh may have: the renderer's working mesh holds
// this many, so the reader refuses a larger mesh.
constexpr int maxMeshElements = 800;

struct MeshVertex {
    double x, y, z;          // the point in the object's own coordinates
    int32_t projIndex;       // working copies only: index of its projection this entry, or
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
