// The geometry pipeline: back-face test, clipping against the four side planes of the view
// pyramid in world space, projection, and the polygon's plane in view space.
#pragma once

#include <cstdint>

#include "content/Mesh.h"
#include "core/Math.h"

// View constants, set once at start-up (SetViewConstants) from the display size.
extern double viewWidth, viewHeight;   // 640, 480
extern double fieldOfView;             // 2.0
extern double xScreenScale, yScreenScale;
extern double projScale, projScaleInv; // 320, 1/320
extern double xCenter, yCenter;        // 319.5, 239.5

void SetViewConstants(int width, int height);

struct ClipPlane {
    double distance;
    Vec3 normal;   // inside when Dot(p, normal) >= distance
};

constexpr int frustumPlaneCount = 4;   // left, right, bottom, top
extern ClipPlane frustumPlanes[frustumPlaneCount];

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

// Clipping a convex polygon adds at most one corner per plane, so the clipper's own polygons
// hold the 8 source corners plus one per frustum plane. A clipped polygon of more than
// maxPolygonCorners corners is handed to the rasteriser as a fan of two pieces.
constexpr int clipPolygonCapacity = maxPolygonCorners + frustumPlaneCount;

// Polygons dropped since start-up because a per-entry table was full (clip-created corners,
// projected corners) or a clip would have needed more corners than its polygon holds.
extern int32_t clipOverflowCount;

// A polygon as the clipper builds it: room for the corners that clipping adds.
struct ClipPolygon {
    int32_t vertexCount;
    MeshVertex* vertices[clipPolygonCapacity];
    double texCoords[clipPolygonCapacity][2];
};

// Dot(point of vertex, n) for the per-corner loops; the same sum in the same order as Dot.
inline double PointDot(const MeshVertex* vertex, const Vec3& n)
{
    return vertex->x * n.x + vertex->y * n.y + vertex->z * n.z;
}

// Per-entry reset: projected and clip-created counts to 0, pool projIndex to -1.
void ResetEntryState();
void SetUpFrustum();
ClipPlane SetWorldClipPlane(const Vec3& viewNormal);
Vec3 ToView(const Vec3& p);
// The screen point of vertex: projected once per entry and cached through projIndex, except
// for corners created by clipping (projIndex -2). Null when the entry's table is full.
ScreenPoint* ProjectVertex(MeshVertex* vertex);
bool FacesViewer(const MeshPolygon* polygon, const Vec3& normal);
bool ClipToPlane(const MeshPolygon* in, const ClipPlane& plane, MeshPolygon* out);
// Refuses (false) a result of more than maxPolygonCorners corners, which out cannot hold.
bool ClipToFrustum(const MeshPolygon* in, MeshPolygon* out);
// The same clip into a ClipPolygon, which holds every corner the four planes can add.
bool ClipToFrustumWide(const MeshPolygon* in, ClipPolygon* out);
void DrawPolygon(const MeshPolygon* polygon, const Vec3& normal, double planeOffset, int material,
                 const Vec3& offset);
