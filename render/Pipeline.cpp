// SPDX-License-Identifier: MIT
// Per-polygon work of the geometry pipeline: back-face test, clip, projection with the
// per-entry cache, and the polygon's plane in view space, handed to the rasteriser.
#include "render/Pipeline.h"

#include "render/Rasteriser.h"

// Corners created by clipping in the current draw-list entry; reset for every entry.
MeshVertex clipVertexPool[clipVertexCapacity];
int32_t clipVertexCount = 0;

// View-space and screen positions of the corners projected in the current entry; a vertex's
// projIndex (0 or more) points here. Screen x grows to the right, y downward, in pixels.
Vec3 viewPoints[projectedCapacity];
ScreenPoint screenPoints[projectedCapacity];
int32_t projectedCount = 0;

int32_t currentMaterial = 0;   // material of the polygon being entered

void ResetEntryState()
{
    projectedCount = 0;
    ForgetVertexClasses();
    // Only the records handed out since the last reset can be reached (the clipper marks each
    // corner it creates as it creates it): clear those, not the whole pool, for every entry.
    for (int32_t i = 0; i < clipVertexCount && i < clipVertexCapacity; ++i) {
        clipVertexPool[i].projIndex = -1;
    }
    clipVertexCount = 0;
}

Vec3 ToView(const Vec3& p)
{
    const Vec3& eye = frameEye;
    Vec3 t = {p.x - eye.x, p.y - eye.y, p.z - eye.z};
    const double(*m)[3] = frameOrientation.m;   // rows viewRight, viewUp, forward
    return {t.x * m[0][0] + t.y * m[0][1] + t.z * m[0][2],
            t.x * m[1][0] + t.y * m[1][1] + t.z * m[1][2],
            t.x * m[2][0] + t.y * m[2][1] + t.z * m[2][2]};
}

ScreenPoint* ProjectVertex(MeshVertex* vertex)
{
    if (vertex->projIndex >= 0) {
        return &screenPoints[vertex->projIndex];
    }
    if (projectedCount >= projectedCapacity) {
        return nullptr;
    }
    Vec3 q = ToView({vertex->x, vertex->y, vertex->z});
    viewPoints[projectedCount] = q;
    // Every corner that survived the side planes has q.z > 0.
    double zr = 1 / q.z;
    screenPoints[projectedCount] = {q.x * zr * projScale + xCenter, yCenter - q.y * zr * projScale};
    if (vertex->projIndex != -2) {
        vertex->projIndex = projectedCount;
    }
    return &screenPoints[projectedCount++];
}

namespace {

// Hands corners first .. first + count - 1 of the clipped polygon (cyclic, as listed in
// order) to the rasteriser as one polygon.
void AddPiece(const ViewPlane& plane, const ClipPolygon& clipped, ScreenPoint* const* points,
              const int* order, int count)
{
    static ScreenPolygon screen;
    static MeshPolygon corners;
    screen.vertexCount = count;
    corners.vertexCount = count;
    for (int j = 0; j < count; ++j) {
        int k = order[j];
        screen.points[j] = points[k];
        corners.vertices[j] = clipped.vertices[k];
        corners.texCoords[j][0] = clipped.texCoords[k][0];
        corners.texCoords[j][1] = clipped.texCoords[k][1];
    }
    AddPolygonEdges(plane, screen, corners);
}

}   // namespace

void DrawPolygon(const MeshPolygon* polygon, const Vec3& normal, double planeOffset, int material,
                 const Vec3& offset)
{
    static ClipPolygon clippedPolygon;
    if (polygon->vertexCount < 3 || polygon->vertexCount > maxPolygonCorners) {
        return;
    }
    if (!FacesViewer(polygon, normal)) {
        return;
    }
    if (!ClipToFrustumWide(polygon, &clippedPolygon)) {
        return;
    }
    currentMaterial = material;

    ScreenPoint* points[clipPolygonCapacity];
    for (int j = 0; j < clippedPolygon.vertexCount; ++j) {
        points[j] = ProjectVertex(clippedPolygon.vertices[j]);
        if (points[j] == nullptr) {
            ++clipOverflowCount;
            return;
        }
    }

    ViewPlane plane;
    plane.distance = Dot(offset, normal) + planeOffset - Dot(frameEye, normal);
    plane.normal = {Dot(normal, MatRow(frameOrientation, 0)),
                    Dot(normal, MatRow(frameOrientation, 1)),
                    Dot(normal, MatRow(frameOrientation, 2))};

    // A convex polygon stays convex when clipped; one that grew past what the rasteriser's
    // polygons hold goes in as a fan of two pieces sharing corner 0 and one diagonal, both on
    // the same plane, so their spans meet without a gap or an overlap.
    int count = clippedPolygon.vertexCount;
    int order[clipPolygonCapacity];
    if (count <= maxPolygonCorners) {
        for (int j = 0; j < count; ++j) {
            order[j] = j;
        }
        AddPiece(plane, clippedPolygon, points, order, count);
        return;
    }
    for (int j = 0; j < maxPolygonCorners; ++j) {
        order[j] = j;
    }
    AddPiece(plane, clippedPolygon, points, order, maxPolygonCorners);
    int rest = 0;
    order[rest++] = 0;
    for (int j = maxPolygonCorners - 1; j < count; ++j) {
        order[rest++] = j;
    }
    AddPiece(plane, clippedPolygon, points, order, rest);
}
