// SPDX-License-Identifier: MIT
// The clipper: the four side planes of the view pyramid in world space, the back-face test and
// the clipping of a polygon against the planes.
#pragma once

#include <cstdint>

#include "content/Mesh.h"
#include "core/Math.h"

struct ClipPlane {
    double distance;
    Vec3 normal;   // inside when Dot(p, normal) >= distance
};

constexpr int frustumPlaneCount = 4;   // left, right, bottom, top
extern ClipPlane frustumPlanes[frustumPlaneCount];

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

// The eye of the frame being drawn, in the frame of its view's origin, and the view's axes (rows
// viewRight, viewUp, forward in world space). Set by SetUpFrustum from the view the frame draws;
// the pipeline and the clipper read them for every polygon of the frame.
extern Vec3 frameEye;
extern Mat3 frameOrientation;

// Takes the frame's eye and axes and rebuilds the four planes from them.
void SetUpFrustum(const Vec3& eye, const Mat3& orientation);
ClipPlane SetWorldClipPlane(const Vec3& viewNormal);
bool FacesViewer(const MeshPolygon* polygon, const Vec3& normal);
// True when every point within reach of centre lies outside one side plane by the clipper's own
// test, with room to spare for the rounding of the points' positions and of the test: then no
// polygon with its corners there survives the clip. False when in doubt.
bool BallOutsideFrustum(const Vec3& centre, double reach);
bool ClipToPlane(const MeshPolygon* in, const ClipPlane& plane, MeshPolygon* out);
// Refuses (false) a result of more than maxPolygonCorners corners, which out cannot hold.
bool ClipToFrustum(const MeshPolygon* in, MeshPolygon* out);
// The same clip into a ClipPolygon, which holds every corner the four planes can add. The
// working mesh's vertices are classified against the planes once until ForgetVertexClasses.
bool ClipToFrustumWide(const MeshPolygon* in, ClipPolygon* out);
// To be called whenever the working mesh's vertices or the planes change (SetUpFrustum, every
// entry's reset and instancing do it).
void ForgetVertexClasses();
