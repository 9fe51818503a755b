// SPDX-License-Identifier: MIT
// The geometry pipeline: back-face test, clipping against the four side planes of the view
// pyramid in world space, projection, and the polygon's plane in view space.
#pragma once

#include <cstdint>

#include "content/Mesh.h"
#include "core/Math.h"
#include "render/Clipper.h"
#include "render/ViewConstants.h"

constexpr int clipVertexCapacity = 800;   // clip-created corners per draw-list entry
constexpr int projectedCapacity = 800;    // projected corners per draw-list entry
extern MeshVertex clipVertexPool[clipVertexCapacity];
extern int32_t clipVertexCount;

struct ScreenPoint {
    double x, y;
};

extern Vec3 viewPoints[projectedCapacity];
extern ScreenPoint screenPoints[projectedCapacity];
extern int32_t projectedCount;

struct ScreenPolygon {
    int32_t vertexCount;
    ScreenPoint* points[maxPolygonCorners];
};

struct ViewPlane {
    double distance;
    Vec3 normal;   // Dot(normal, q) = distance for the view-space points q
};

extern int32_t currentMaterial;

// Dot(point of vertex, n) for the per-corner loops; the same sum in the same order as Dot.
inline double PointDot(const MeshVertex* vertex, const Vec3& n)
{
    return vertex->x * n.x + vertex->y * n.y + vertex->z * n.z;
}

// Per-entry reset: projected and clip-created counts to 0, pool projIndex to -1.
void ResetEntryState();
Vec3 ToView(const Vec3& p);
// The screen point of vertex: projected once per entry and cached through projIndex, except
// for corners created by clipping (projIndex -2). Null when the entry's table is full.
ScreenPoint* ProjectVertex(MeshVertex* vertex);
void DrawPolygon(const MeshPolygon* polygon, const Vec3& normal, double planeOffset, int material,
                 const Vec3& offset);
