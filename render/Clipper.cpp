// SPDX-License-Identifier: MIT
// The view pyramid's four side planes and the clipper. Clipping runs in world space (the
// frame of the player's position), before projection, so whatever survives lies in front of
// the eye.
#include "render/Clipper.h"

#include <cmath>

#include "render/Pipeline.h"
#include "render/RaceFrame.h"

Vec3 frameEye = {0, 0, 0};
Mat3 frameOrientation = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
ClipPlane frustumPlanes[frustumPlaneCount];   // left, right, bottom, top; rebuilt each frame
int32_t clipOverflowCount = 0;

namespace {

constexpr double planeInset = 0.0001;         // every plane passes this far in front of the eye
constexpr double backFaceThreshold = -0.01;   // unnormalised: rejects edge-on faces only nearby

constexpr int leftPlane = 0, rightPlane = 1, bottomPlane = 2, topPlane = 3;

}   // namespace

ClipPlane SetWorldClipPlane(const Vec3& viewNormal)
{
    ClipPlane plane;
    plane.normal = TransformVectorTransposed(frameOrientation, viewNormal);
    plane.distance = Dot(frameEye, plane.normal) + planeInset;
    return plane;
}

// The side planes of the pyramid whose edges pass angle from the forward axis on one side.
// At the designed size the angle goes through the whole-degree tables like every other angle
// of the game; at any other size the plane lies on the frame's edge itself.
static void SideSines(double angle, double* s, double* c)
{
    if (designedView) {
        int index = DegreeIndex(angle);
        *s = sinTable[index];
        *c = cosTable[index];
        return;
    }
    *s = std::sin(angle);
    *c = std::cos(angle);
}

void SetUpFrustum(const Vec3& eye, const Mat3& orientation)
{
    frameEye = eye;
    frameOrientation = orientation;
    ForgetVertexClasses();
    // Angles of the planes' normals from the view's sides: atan(1) horizontally and atan(4/3)
    // vertically for 640 x 480 (45 and 53 degrees through the tables). A plane with normal
    // (s, 0, c) keeps x / z >= -c / s, the frame's left edge at x / z = -xScreenScale / projScale.
    double s, c;
    SideSines(std::atan(2 / fieldOfView * projScale / xScreenScale), &s, &c);
    frustumPlanes[leftPlane] = SetWorldClipPlane({s, 0, c});
    frustumPlanes[rightPlane] = SetWorldClipPlane({-s, 0, c});

    SideSines(std::atan(2 / fieldOfView * projScale / yScreenScale), &s, &c);
    frustumPlanes[bottomPlane] = SetWorldClipPlane({0, s, c});
    frustumPlanes[topPlane] = SetWorldClipPlane({0, -s, c});
}

bool FacesViewer(const MeshPolygon* polygon, const Vec3& normal)
{
    const MeshVertex* corner = polygon->vertices[0];
    Vec3 fromEye = {corner->x - frameEye.x, corner->y - frameEye.y, corner->z - frameEye.z};
    return Dot(fromEye, normal) < backFaceThreshold;
}

bool BallOutsideFrustum(const Vec3& centre, double reach)
{
    // A point's test sums three products of numbers no larger than the ball's: its rounding is
    // far below a millionth of their size, which the margin gives away.
    constexpr double margin = 1e-6;
    if (!(reach >= 0)) return false;
    for (const ClipPlane& plane : frustumPlanes) {
        const double along = Dot(centre, plane.normal);
        const double across = reach * std::sqrt(Dot(plane.normal, plane.normal));
        const double size = std::fabs(along) + across + std::fabs(plane.distance) + 1;
        if (along + across < plane.distance - margin * size) return true;
    }
    return false;
}

// Clips the n corners of in against plane into out, which holds at most capacity corners.
// Corners keep their order; a crossing edge gets a new corner from clipVertexPool (never
// cached: projIndex -2) with whole-number texture coordinates truncated toward zero.
// Returns the number of corners written, or -1 when out or the pool would overflow.
static int ClipCorners(int n, MeshVertex* const* inVertices, const double (*inTex)[2],
                       const ClipPlane& plane, MeshVertex** outVertices, double (*outTex)[2],
                       int capacity)
{
    if (n <= 0) {
        return 0;
    }
    int count = 0;
    double curDot = PointDot(inVertices[0], plane.normal);
    bool curIn = curDot >= plane.distance;
    for (int i = 0; i < n; ++i) {
        int next = i + 1 < n ? i + 1 : 0;
        if (curIn) {
            if (count == capacity) {
                return -1;
            }
            outVertices[count] = inVertices[i];
            outTex[count][0] = inTex[i][0];
            outTex[count][1] = inTex[i][1];
            ++count;
        }
        double nextDot = PointDot(inVertices[next], plane.normal);
        bool nextIn = nextDot >= plane.distance;
        if (curIn != nextIn) {
            if (count == capacity || clipVertexCount >= clipVertexCapacity) {
                return -1;
            }
            double t = (plane.distance - curDot) / (nextDot - curDot);
            const MeshVertex* a = inVertices[i];
            const MeshVertex* b = inVertices[next];
            MeshVertex* created = &clipVertexPool[clipVertexCount++];
            created->x = a->x + (b->x - a->x) * t;
            created->y = a->y + (b->y - a->y) * t;
            created->z = a->z + (b->z - a->z) * t;
            created->projIndex = -2;
            outVertices[count] = created;
            outTex[count][0] = std::trunc(inTex[i][0] + (inTex[next][0] - inTex[i][0]) * t);
            outTex[count][1] = std::trunc(inTex[i][1] + (inTex[next][1] - inTex[i][1]) * t);
            ++count;
        }
        curDot = nextDot;
        curIn = nextIn;
    }
    return count;
}

bool ClipToPlane(const MeshPolygon* in, const ClipPlane& plane, MeshPolygon* out)
{
    out->vertexCount = 0;
    if (in->vertexCount < 0 || in->vertexCount > maxPolygonCorners) {
        return false;
    }
    int count = ClipCorners(in->vertexCount, in->vertices, in->texCoords, plane, out->vertices,
                            out->texCoords, maxPolygonCorners);
    if (count < 0) {
        ++clipOverflowCount;
        return false;
    }
    out->vertexCount = count;
    return count >= 3;
}

// Bit k set when the vertex lies outside frustum plane k, by the clipper's own test.
static int OutsidePlanes(const MeshVertex* vertex)
{
    int outside = 0;
    for (int k = 0; k < frustumPlaneCount; ++k) {
        if (!(PointDot(vertex, frustumPlanes[k].normal) >= frustumPlanes[k].distance)) {
            outside |= 1 << k;
        }
    }
    return outside;
}

namespace {

// The frustum classes of the working mesh's vertices, by index: a vertex shared by several
// polygons of an entry is classified once. classOf[i] holds OutsidePlanes of vertex i when
// classStampOf[i] is classStamp; ForgetVertexClasses moves classStamp on.
uint32_t classStamp = 1;
uint32_t classStampOf[workMeshCapacity];
uint8_t classOf[workMeshCapacity];

int OutsidePlanesOnce(const MeshVertex* vertex)
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(workMesh.vertices);
    const uintptr_t address = reinterpret_cast<uintptr_t>(vertex);
    const uintptr_t index = (address - base) / sizeof(MeshVertex);
    if (base == 0 || address < base || index >= static_cast<uintptr_t>(workMeshCapacity)) {
        return OutsidePlanes(vertex);   // a corner made by clipping, or one of another mesh
    }
    if (classStampOf[index] != classStamp) {
        classOf[index] = static_cast<uint8_t>(OutsidePlanes(vertex));
        classStampOf[index] = classStamp;
    }
    return classOf[index];
}

}   // namespace

void ForgetVertexClasses()
{
    if (++classStamp == 0) {   // after four thousand million entries: no stale stamp may match
        for (uint32_t& stamp : classStampOf) stamp = 0;
        classStamp = 1;
    }
}

bool ClipToFrustumWide(const MeshPolygon* in, ClipPolygon* out)
{
    static ClipPolygon a, b;   // the two temporaries; clipping runs on one thread
    out->vertexCount = 0;
    int n = in->vertexCount;
    if (n < 3 || n > maxPolygonCorners) {
        return false;
    }
    // Most polygons lie wholly inside the pyramid or wholly outside one of its planes: the
    // clips would hand back the same corners, or leave none.
    int outsideAll = (1 << frustumPlaneCount) - 1, outsideAny = 0;
    for (int j = 0; j < n; ++j) {
        int outside = OutsidePlanesOnce(in->vertices[j]);
        outsideAll &= outside;
        outsideAny |= outside;
    }
    if (outsideAll != 0) {
        return false;
    }
    if (outsideAny == 0) {
        for (int j = 0; j < n; ++j) {
            out->vertices[j] = in->vertices[j];
            out->texCoords[j][0] = in->texCoords[j][0];
            out->texCoords[j][1] = in->texCoords[j][1];
        }
        out->vertexCount = n;
        return true;
    }
    // Left into A, A right into B, B bottom into A, A top into out; stop at the first clip
    // that leaves fewer than 3 corners.
    int count = ClipCorners(n, in->vertices, in->texCoords, frustumPlanes[leftPlane], a.vertices,
                            a.texCoords, clipPolygonCapacity);
    a.vertexCount = count;
    const ClipPolygon* from[3] = {&a, &b, &a};
    ClipPolygon* to[3] = {&b, &a, out};
    for (int step = 0; step < 3 && count >= 3; ++step) {
        count = ClipCorners(from[step]->vertexCount, from[step]->vertices, from[step]->texCoords,
                            frustumPlanes[step + 1], to[step]->vertices, to[step]->texCoords,
                            clipPolygonCapacity);
        to[step]->vertexCount = count;
    }
    if (count < 0) {
        ++clipOverflowCount;
    }
    if (count < 3) {
        out->vertexCount = 0;
        return false;
    }
    return true;
}

bool ClipToFrustum(const MeshPolygon* in, MeshPolygon* out)
{
    static ClipPolygon wide;
    out->vertexCount = 0;
    if (!ClipToFrustumWide(in, &wide)) {
        return false;
    }
    if (wide.vertexCount > maxPolygonCorners) {
        ++clipOverflowCount;
        return false;
    }
    for (int j = 0; j < wide.vertexCount; ++j) {
        out->vertices[j] = wide.vertices[j];
        out->texCoords[j][0] = wide.texCoords[j][0];
        out->texCoords[j][1] = wide.texCoords[j][1];
    }
    out->vertexCount = wide.vertexCount;
    return true;
}
