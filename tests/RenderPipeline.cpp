// SPDX-License-Identifier: MIT
// The geometry pipeline: frustum planes, back-face test, clipping, projection and its cache,
// the view plane, and the limits of the clipper's tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderFixture.h"

namespace {

constexpr double inset = 0.0001;

// Corners of a polygon in world space; clockwise as the eye sees them.
struct WorldPolygon {
    std::vector<MeshVertex> vertices;
    MeshPolygon polygon{};
    Vec3 normal{};
    double planeOffset = 0;

    explicit WorldPolygon(std::initializer_list<Vec3> corners)
    {
        for (const Vec3& c : corners) {
            vertices.push_back({c.x, c.y, c.z, -1});
        }
        polygon.vertexCount = static_cast<int32_t>(vertices.size());
        for (size_t j = 0; j < vertices.size(); ++j) {
            polygon.vertices[j] = &vertices[j];
            polygon.texCoords[j][0] = 63.0 * (j % 2);
            polygon.texCoords[j][1] = 63.0 * ((j / 2) % 2);
        }
        // The plane through the first three corners, its normal toward the eye's side.
        Vec3 p0 = corners.begin()[0], p1 = corners.begin()[1], p2 = corners.begin()[2];
        Vec3 n = Cross({p1.x - p0.x, p1.y - p0.y, p1.z - p0.z},
                       {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z});
        double length = std::sqrt(Dot(n, n));
        normal = {n.x / length, n.y / length, n.z / length};
        planeOffset = Dot(normal, p0);
    }

    void Draw(int material) { DrawPolygon(&polygon, normal, planeOffset, material, {0, 0, 0}); }

    // As an instance does: the corners moved by offset, the plane still that of the model.
    void DrawPlaced(int material, const Vec3& offset)
    {
        for (MeshVertex& v : vertices) {
            v.x += offset.x;
            v.y += offset.y;
            v.z += offset.z;
        }
        DrawPolygon(&polygon, normal, planeOffset, material, offset);
    }
};

// A square facing the eye at depth z, half size h, centred on (cx, cy).
WorldPolygon Square(double cx, double cy, double z, double h)
{
    return WorldPolygon{
        {cx - h, cy + h, z}, {cx + h, cy + h, z}, {cx + h, cy - h, z}, {cx - h, cy - h, z}};
}

// An octagon facing the eye with its corners on the axes: each side plane of the view cuts
// off one corner and adds one, so clipping makes 12 corners of it.
WorldPolygon AxisOctagon(double radius, double z)
{
    double d = radius / std::sqrt(2.0);
    return WorldPolygon{{0, radius, z},  {d, d, z},   {radius, 0, z},  {d, -d, z},
                        {0, -radius, z}, {-d, -d, z}, {-radius, 0, z}, {-d, d, z}};
}

class Pipeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        IdentityView();
        BeginRasterFrame();
        ResetEntryState();
    }
};

TEST_F(Pipeline, FrustumPlanesAtTheIdentityViewUseTheTablesAt45And53Degrees)
{
    double s45 = sinTable[45], c45 = cosTable[45], s53 = sinTable[53], c53 = cosTable[53];
    struct Case {
        int plane;
        Vec3 normal;
    } cases[] = {{0, {s45, 0, c45}}, {1, {-s45, 0, c45}}, {2, {0, s53, c53}}, {3, {0, -s53, c53}}};
    for (const Case& c : cases) {
        const ClipPlane& plane = frustumPlanes[c.plane];
        EXPECT_DOUBLE_EQ(plane.normal.x, c.normal.x) << c.plane;
        EXPECT_DOUBLE_EQ(plane.normal.y, c.normal.y) << c.plane;
        EXPECT_DOUBLE_EQ(plane.normal.z, c.normal.z) << c.plane;
        EXPECT_DOUBLE_EQ(plane.distance, inset) << c.plane;
    }
    // The top plane lies at y = z cos 53 / sin 53, a little wider than the screen's edge.
    EXPECT_NEAR(c53 / s53, 0.7536, 0.0001);

    // Moved and turned, the planes follow the eye: a point ahead stays inside all four.
    const Vec3 eye = {100, -20, 300};
    SetUpFrustum(eye, Orientation(0, 0, 1.570796));
    Vec3 ahead = {eye.x + 50, eye.y, eye.z};
    Vec3 behind = {eye.x - 50, eye.y, eye.z};
    for (const ClipPlane& plane : frustumPlanes) {
        EXPECT_GE(Dot(ahead, plane.normal), plane.distance);
        EXPECT_DOUBLE_EQ(plane.distance, Dot(eye, plane.normal) + inset);
    }
    EXPECT_LT(Dot(behind, frustumPlanes[0].normal), frustumPlanes[0].distance);
}

// At the identity view the left plane keeps x / z >= -1 (45 degrees): a ball is beside the
// view only when all of it lies beyond a plane, with room for rounding; in doubt it is not.
TEST_F(Pipeline, ABallIsBesideTheViewOnlyWhenWhollyBeyondOnePlane)
{
    struct Case {
        Vec3 centre;
        double reach;
        bool beside;
    } cases[] = {
        {{-200, 0, 100}, 50, true},            // left: its nearest point 21 beyond the plane
        {{-200, 0, 100}, 80, false},           // reaching over the left plane
        {{0, 0, -300}, 100, true},             // behind the eye: beyond both side planes
        {{0, 0, 300}, 100, false},             // ahead
        {{0, 0, 10}, 1, false},                // a small ball just ahead
        {{0, 0, -300}, -1, false},             // a mesh without a reach
        {{0, 0, -300}, std::nan(""), false},   // nor with a broken one
        {{std::nan(""), 0, 0}, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BallOutsideFrustum(c.centre, c.reach), c.beside)
            << c.centre.x << " " << c.centre.z << " " << c.reach;
    }
    // The centre (-200, 0, 0) lies 100 sqrt 2 beyond the left plane: a ball reaching to a unit
    // of it is beside the view; one reaching to within a billionth is left to the clipper.
    const double beyond = 100 * std::sqrt(2.0);
    EXPECT_TRUE(BallOutsideFrustum({-200, 0, 0}, beyond - 1));
    EXPECT_FALSE(BallOutsideFrustum({-200, 0, 0}, beyond * (1 - 1e-9)));
}

TEST_F(Pipeline, BackFaceThresholdIsMinusOneHundredth)
{
    MeshVertex corner = {0, 0, 1, -1};
    MeshPolygon polygon{};
    polygon.vertexCount = 3;
    polygon.vertices[0] = polygon.vertices[1] = polygon.vertices[2] = &corner;
    struct Case {
        double d;
        bool faces;
    } cases[] = {{-0.01, false}, {-0.0101, true}, {0, false}, {0.5, false}, {-3, true}};
    for (const Case& c : cases) {
        // The corner is one unit ahead: the dot product is the normal's z.
        EXPECT_EQ(FacesViewer(&polygon, {0, 0, c.d}), c.faces) << c.d;
    }
}

TEST_F(Pipeline, TriangleStraddlingTheLeftPlaneBecomesAQuadWithTruncatedTexels)
{
    WorldPolygon triangle{{-30, 0, 10}, {5, 5, 10}, {5, -5, 10}};
    triangle.polygon.texCoords[0][0] = 0;
    triangle.polygon.texCoords[0][1] = 63;
    triangle.polygon.texCoords[1][0] = 63;
    triangle.polygon.texCoords[1][1] = 0;
    triangle.polygon.texCoords[2][0] = 63;
    triangle.polygon.texCoords[2][1] = 63;
    MeshPolygon out{};
    ASSERT_TRUE(ClipToPlane(&triangle.polygon, frustumPlanes[0], &out));
    ASSERT_EQ(out.vertexCount, 4);
    EXPECT_EQ(clipVertexCount, 2);
    // Corner 0 is outside: a new corner on edge 0-1, corners 1 and 2, a new one on edge 2-0.
    EXPECT_EQ(out.vertices[1], &triangle.vertices[1]);
    EXPECT_EQ(out.vertices[2], &triangle.vertices[2]);
    const ClipPlane& left = frustumPlanes[0];
    for (int j : {0, 3}) {
        const MeshVertex* created = out.vertices[j];
        EXPECT_EQ(created->projIndex, -2);
        EXPECT_NEAR(Dot({created->x, created->y, created->z}, left.normal), left.distance, 1e-9);
        EXPECT_EQ(out.texCoords[j][0], std::trunc(out.texCoords[j][0]));
        EXPECT_EQ(out.texCoords[j][1], std::trunc(out.texCoords[j][1]));
    }
    // Edge 0-1 is crossed at t = (distance - dot0) / (dot1 - dot0).
    double dot0 = Dot({-30, 0, 10}, left.normal), dot1 = Dot({5, 5, 10}, left.normal);
    double t = (left.distance - dot0) / (dot1 - dot0);
    EXPECT_EQ(out.texCoords[0][0], std::trunc(63 * t));
    EXPECT_EQ(out.texCoords[0][1], std::trunc(63 - 63 * t));
    EXPECT_NE(out.texCoords[0][0], 63 * t);   // the truncation is visible

    // A polygon wholly behind the eye leaves nothing after the first two planes.
    WorldPolygon behind{{-1, 1, -10}, {1, 1, -10}, {1, -1, -10}};
    MeshPolygon a{}, b{};
    EXPECT_TRUE(!ClipToPlane(&behind.polygon, frustumPlanes[0], &a) ||
                !ClipToPlane(&a, frustumPlanes[1], &b));
}

TEST_F(Pipeline, ProjectionOfKnownPoints)
{
    struct Case {
        MeshVertex vertex;
        double x, y;
    } cases[] = {
        {{0, 0, 1000, -1}, 319.5, 239.5},
        {{7, 0, 7, -1}, 639.5, 239.5},
        {{-3, 0, 3, -1}, -0.5, 239.5},
        {{0, 2, 4, -1}, 319.5, 239.5 - 160},
    };
    for (Case& c : cases) {
        ScreenPoint* point = ProjectVertex(&c.vertex);
        ASSERT_NE(point, nullptr);
        EXPECT_DOUBLE_EQ(point->x, c.x);
        EXPECT_DOUBLE_EQ(point->y, c.y);
    }
}

TEST_F(Pipeline, VertexIsProjectedOncePerEntryButClipCornersEveryTime)
{
    MeshVertex shared = {1, 1, 20, -1};
    ScreenPoint* first = ProjectVertex(&shared);
    EXPECT_EQ(shared.projIndex, 0);
    EXPECT_EQ(ProjectVertex(&shared), first);
    EXPECT_EQ(projectedCount, 1);

    MeshVertex created = {1, 1, 20, -2};
    ProjectVertex(&created);
    ProjectVertex(&created);
    EXPECT_EQ(created.projIndex, -2);
    EXPECT_EQ(projectedCount, 3);

    // Two squares sharing an edge in one entry: six corners, four projections.
    ResetEntryState();
    WorldPolygon left{{-4, 2, 20}, {0, 2, 20}, {0, -2, 20}, {-4, -2, 20}};
    WorldPolygon right{{0, 2, 20}, {4, 2, 20}, {4, -2, 20}, {0, -2, 20}};
    right.polygon.vertices[0] = &left.vertices[1];
    right.polygon.vertices[3] = &left.vertices[2];
    left.Draw(-1);
    right.Draw(-2);
    EXPECT_EQ(projectedCount, 6);
    EXPECT_EQ(left.vertices[1].projIndex, 1);
}

TEST_F(Pipeline, NearerPolygonWinsWhateverItsPlacementOffset)
{
    // The near square is modelled around its own origin and placed by the offset: its view
    // plane must come out at depth 10, in front of the far one at 20.
    WorldPolygon far = Square(0, 0, 20, 8);
    WorldPolygon near = Square(0, 0, 0, 2);
    far.Draw(-1);
    near.DrawPlaced(-2, {0, 0, 10});
    ScanEdges();
    EXPECT_TRUE(CoversEveryPixelOnce());
    // Far: columns 192..447 at depth 20; near: 256..383 at depth 10.
    std::vector<Span> line = SpansOnLine(239);
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(line[1].material, -1);
    EXPECT_EQ(line[2].material, -2);
    EXPECT_EQ(line[2].x, 256);
    EXPECT_EQ(line[2].count, 128);
    EXPECT_EQ(line[3].material, -1);
}

TEST_F(Pipeline, OctagonClippedByAllFourPlanesIsDrawnWholeInTwoPieces)
{
    WorldPolygon octagon = AxisOctagon(10.5, 10);
    ClipPolygon wide{};
    ASSERT_TRUE(ClipToFrustumWide(&octagon.polygon, &wide));
    EXPECT_EQ(wide.vertexCount, 12);

    int refused = clipOverflowCount;
    MeshPolygon narrow{};
    EXPECT_FALSE(ClipToFrustum(&octagon.polygon, &narrow));   // 12 corners do not fit in 8
    EXPECT_EQ(clipOverflowCount, refused + 1);

    ResetEntryState();
    octagon.Draw(-7);
    EXPECT_EQ(surfacesInUse, 2);
    ScanEdges();
    EXPECT_TRUE(CoversEveryPixelOnce());
    // No background between the polygon's first and last span on any line it covers.
    for (int y = 0; y < viewH; ++y) {
        std::vector<Span> line = SpansOnLine(y);
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(line.size()); ++i) {
            if (line[i].material == -7) {
                last = i;
                first = first < 0 ? i : first;
            }
        }
        ASSERT_GE(first, 0) << "line " << y;
        for (int i = first; i <= last; ++i) {
            EXPECT_EQ(line[i].material, -7) << "line " << y;
        }
    }
}

TEST_F(Pipeline, FullPerEntryTablesDropThePolygonWithoutOverrun)
{
    WorldPolygon octagon = AxisOctagon(10.5, 10);
    int dropped = clipOverflowCount;
    clipVertexCount = clipVertexCapacity - 1;   // room for one clip corner only
    octagon.Draw(-1);
    EXPECT_EQ(clipVertexCount, clipVertexCapacity);
    EXPECT_EQ(clipOverflowCount, dropped + 1);
    EXPECT_EQ(surfacesInUse, 0);

    ResetEntryState();
    WorldPolygon square = Square(0, 0, 10, 1);
    projectedCount = projectedCapacity - 2;   // two of four corners fit
    square.Draw(-1);
    EXPECT_EQ(projectedCount, projectedCapacity);
    EXPECT_EQ(clipOverflowCount, dropped + 2);
    EXPECT_EQ(surfacesInUse, 0);
}

}   // namespace
