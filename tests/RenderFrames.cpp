// SPDX-License-Identifier: MIT
// The race frame and the selection preview on the recording platform: instancing and turning
// meshes, the beam and the opponents in the draw list, the pixels and bars of both screens,
// and no allocation in either frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "RenderFixture.h"
#include "SimFixture.h"
#include "app/Drawing.h"
#include "app/Pass.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/FrameView.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "platform/recording/Recording.h"
#include "render/MeshTables.h"
#include "render/Preview.h"
#include "render/RaceFrame.h"
#include "render/Spans.h"
#include "sim/PreviewView.h"
#include "tests/support/CountingAllocator.h"

namespace {

// A mesh owned by the test: vertices, polygons with corners by index, one material.
struct TestMesh {
    std::vector<MeshVertex> vertices;
    std::vector<MeshPolygon> polygons;
    Mesh mesh{};

    TestMesh(std::initializer_list<Vec3> points, std::initializer_list<std::vector<int>> faces,
             int material)
    {
        for (const Vec3& p : points) {
            vertices.push_back({p.x, p.y, p.z, 0});
        }
        for (const std::vector<int>& face : faces) {
            MeshPolygon polygon{};
            polygon.vertexCount = static_cast<int32_t>(face.size());
            for (size_t j = 0; j < face.size(); ++j) {
                polygon.vertices[j] = &vertices[face[j]];
                polygon.texCoords[j][0] = (j == 1 || j == 2) ? 63 : 0;
                polygon.texCoords[j][1] = j >= 2 ? 63 : 0;
            }
            const MeshVertex& a = *polygon.vertices[0];
            const MeshVertex& b = *polygon.vertices[1];
            const MeshVertex& c = *polygon.vertices[2];
            Vec3 n = Cross({b.x - a.x, b.y - a.y, b.z - a.z}, {c.x - a.x, c.y - a.y, c.z - a.z});
            double length = std::sqrt(Dot(n, n));
            polygon.normal = {n.x / length, n.y / length, n.z / length};
            polygon.planeOffset = Dot(polygon.normal, {a.x, a.y, a.z});
            polygon.material = static_cast<int16_t>(material);
            polygons.push_back(polygon);
        }
        mesh = Mesh{static_cast<int32_t>(polygons.size()), static_cast<int32_t>(vertices.size()),
                    polygons.data(), vertices.data()};
    }
};

// The road of a track square, 80 below the eye, textured with tile 7.
TestMesh Floor()
{
    return TestMesh{{{-320, -80, 320}, {320, -80, 320}, {320, -80, -320}, {-320, -80, -320}},
                    {{0, 1, 2, 3}},
                    7};
}

// A gate across the road 200 ahead of the square's centre, facing -z.
TestMesh Beam()
{
    return TestMesh{
        {{-300, 60, 200}, {300, 60, 200}, {300, 20, 200}, {-300, 20, 200}}, {{0, 1, 2, 3}}, 1};
}

// A vehicle part: a square facing -z around the model's origin.
TestMesh Part(int material)
{
    return TestMesh{
        {{-10, 10, 0}, {10, 10, 0}, {10, -10, 0}, {-10, -10, 0}}, {{0, 1, 2, 3}}, material};
}

uint8_t tile[textureBytes];

class Frames : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        saved = meshCatalogue;
        meshCatalogue.trackPlain[straightType] = floor.mesh;
        meshCatalogue.trackPlain[startPieceType] = floor.mesh;
        meshCatalogue.trackPlain[endPieceType] = floor.mesh;
        meshCatalogue.trackPlain[beamSlot] = beam.mesh;
        for (int i = 0; i < opponentTotal; ++i) {
            meshCatalogue.opponentB[i] = partB.mesh;
            meshCatalogue.opponentW[i] = partW.mesh;
            meshCatalogue.opponentA[i] = partA.mesh;
        }
        for (int i = 0; i < textureBytes; ++i) {
            tile[i] = static_cast<uint8_t>(32 + i % 64);
        }
        for (const uint8_t*& slot : textureSlots) {
            slot = tile;
        }
        background.assign(static_cast<size_t>(1280) * 480, 0);
        for (size_t i = 0; i < background.size(); ++i) {
            background[i] = static_cast<uint8_t>(200 + i % 5);
        }
        backgroundPixels = background.data();
        backgroundRowBytes = 1280;

        SetViewConstants(viewW, viewH);
        AllocateWorkBuffers();
        displayHandle = StartFramework("Velmora");
        SwitchDisplayMode(8, 0);
        drawCount = 0;
    }

    void TearDown() override
    {
        meshCatalogue = saved;
        SimTest::TearDown();
    }

    static uint8_t Pixel(int x, int y)
    {
        DrawingSurface* surface = CurrentSurface(displayHandle);
        return surface->pixels[static_cast<size_t>(y) * surface->rowBytes + x];
    }

    static int CountEntries(const Mesh* mesh)
    {
        int count = 0;
        for (int e = 0; e < drawCount; ++e) {
            count += drawList[e].mesh == mesh;
        }
        return count;
    }

    // A pass of the race that draws: the step, then its first frame.
    static void RacePass()
    {
        screenState = screenRace;
        StepScreen();
        RaceFrame();
    }

    // The view of a race pass with opponent 1 on the next square, turned up and to the side.
    static View RaceViewWithATurnedOpponent()
    {
        opponents[1].segment = startSegment + 1;
        opponents[1].local = {30, 100, 60};
        opponents[1].direction = {0.6, 0.3, 0.8};
        RacePass();
        View view;
        FillRaceView(&view);
        return view;
    }

    // A pass of the selection screen that draws.
    static void PreviewPass()
    {
        screenState = screenVehicleSelect;
        StepScreen();
        PreviewFrame();
    }

    MeshCatalogue saved{};
    TestMesh floor = Floor();
    TestMesh beam = Beam();
    TestMesh partB = Part(3), partW = Part(1), partA = Part(2);
    std::vector<uint8_t> background;
};

TEST_F(Frames, InstanceMeshMovesACopyAndRepointsItsCorners)
{
    TestMesh source = Part(3);
    InstanceMesh(&source.mesh, {1, 2, 3});
    ASSERT_EQ(workMesh.vertexCount, 4);
    ASSERT_EQ(workMesh.polygonCount, 1);
    EXPECT_EQ(workMesh.vertices[2].x, 11);
    EXPECT_EQ(workMesh.vertices[2].y, -8);
    EXPECT_EQ(workMesh.vertices[2].z, 3);
    EXPECT_EQ(workMesh.vertices[2].projIndex, -1);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(workMesh.polygons[0].vertices[j], &workMesh.vertices[j]);
        EXPECT_EQ(workMesh.polygons[0].texCoords[j][0], source.polygons[0].texCoords[j][0]);
    }
    EXPECT_EQ(source.vertices[2].x, 10);   // the source is never written

    // Instancing the working mesh itself moves it again.
    workMesh.vertices[2].projIndex = 5;
    InstanceMesh(&workMesh, {1, 0, 0});
    EXPECT_EQ(workMesh.vertices[2].x, 12);
    EXPECT_EQ(workMesh.vertices[2].projIndex, -1);
    EXPECT_EQ(workMesh.polygons[0].vertices[2], &workMesh.vertices[2]);

    // A corner outside the mesh's vertices, and a mesh larger than the buffers, draw nothing.
    MeshVertex stray = {0, 0, 0, 0};
    source.polygons[0].vertices[1] = &stray;
    InstanceMesh(&source.mesh, {0, 0, 0});
    EXPECT_EQ(workMesh.polygons[0].vertexCount, 0);
    Mesh huge = {workMeshCapacity + 1, 4, source.polygons.data(), source.vertices.data()};
    InstanceMesh(&huge, {0, 0, 0});
    EXPECT_EQ(workMesh.polygonCount, 0);
}

TEST_F(Frames, OrientMeshTurnsAlongTheDirectionOfTravel)
{
    struct Case {
        Vec3 direction;   // x, y (the height), z
        double yaw, pitch;
    } cases[] = {
        {{1, 0, 0}, 4.712388, 6.283184},    // along +x, level: pitch 359 degrees
        {{0, 0, 0}, 3.141592, 0},           // no direction: facing -z
        {{0, 0, 1}, 0, 6.283184},           // along +z
        {{0, 0, -1}, 3.141592, 6.283184},   // along -z
        {{-1, 0, 0}, 1.570796, 6.283184},   // along -x
        {{1, 0, 1}, std::atan(1.0) + 4.712388, 6.283184},
        {{0.6, 0.5, 0.8}, std::atan(0.8 / 0.6) + 4.712388, std::atan(0.5)},
        {{0, -0.5, 1}, 0, std::atan(-0.5) + 6.283184},
    };
    TestMesh model = Part(3);
    for (const Case& c : cases) {
        OrientMesh(c.direction, &model.mesh);
        Mat3 expected = Orientation(0, c.pitch, c.yaw);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_DOUBLE_EQ(objectOrientation.m[i][j], expected.m[i][j])
                    << c.direction.x << " " << c.direction.z << " " << c.direction.y;
            }
        }
        // The plane still passes through every turned corner (the tables are single precision).
        const MeshPolygon& polygon = workMesh.polygons[0];
        for (int j = 0; j < polygon.vertexCount; ++j) {
            const MeshVertex* v = polygon.vertices[j];
            EXPECT_NEAR(Dot(polygon.normal, {v->x, v->y, v->z}), polygon.planeOffset, 1e-5);
        }
    }
    // With pitch 0 the model's +z axis turns to the horizontal direction, to a degree.
    TestMesh axis{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, 3};
    OrientMesh({0.6, 0, 0.8}, &axis.mesh);
    EXPECT_NEAR(workMesh.vertices[0].x, 0.6, 0.02);
    EXPECT_NEAR(workMesh.vertices[0].z, 0.8, 0.02);
}

TEST_F(Frames, RaceFrameAddsOneBeamAndTheOpponentsOnTheVisibleSegments)
{
    trackTable[6].type = endPieceType;   // start and end piece both listed: one beam
    opponents[1].segment = startSegment + 1;
    opponents[1].local = {0, 100, 20};
    opponents[4].segment = startSegment + 3;   // one past the three visible segments
    RacePass();
    EXPECT_EQ(firstVisibleSegment, startSegment);
    EXPECT_EQ(CountEntries(&meshCatalogue.trackPlain[beamSlot]), 1);
    ASSERT_GE(drawCount, 12 + 1 + 3);
    EXPECT_EQ(drawList[12].mesh, &meshCatalogue.trackPlain[beamSlot]);
    EXPECT_EQ(drawList[12].entrySegment, startSegment);
    EXPECT_EQ(drawList[12].entryOpponent, -1);
    const Mesh* parts[3] = {&meshCatalogue.opponentB[1], &meshCatalogue.opponentW[1],
                            &meshCatalogue.opponentA[1]};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(drawList[13 + k].mesh, parts[k]);
        EXPECT_EQ(drawList[13 + k].entrySegment, startSegment + 1);
        EXPECT_EQ(drawList[13 + k].entryOpponent, 1);
    }
    EXPECT_EQ(drawCount, 16);
    EXPECT_EQ(CountEntries(&meshCatalogue.opponentB[4]), 0);
}

TEST_F(Frames, RaceFrameDrawsTheRoadTheSkyTheOpponentAndTheBars)
{
    opponents[1].segment = startSegment + 1;
    opponents[1].local = {0, 100, 400};   // on the next square, 740 ahead, high in the sky
    opponents[1].direction = {0, 1, 0};
    RacePass();
    EXPECT_EQ(Pixel(5, 5), skyColour);
    uint8_t road = Pixel(320, 470);
    EXPECT_GE(road, 32);   // a texel of the road's tile below the eye
    EXPECT_LT(road, 96);
    // The part, 320 above the eye at 740: about 8 pixels square around (319.5, 101.1), above
    // the beam across rows 144 to 207.
    uint8_t part = Pixel(319, 101);
    EXPECT_GE(part, 32);
    EXPECT_LT(part, 96);
    EXPECT_EQ(Pixel(300, 101), skyColour);
    EXPECT_NE(Pixel(5, 175), skyColour);   // the beam
    // The health bar full (148), the speed bar empty at a standstill (100).
    for (int y : {10, 19}) {
        EXPECT_EQ(Pixel(520, y), 148);
        EXPECT_EQ(Pixel(619, y), 148);
        EXPECT_EQ(Pixel(620, y), skyColour);
    }
    for (int y : {30, 39}) {
        EXPECT_EQ(Pixel(520, y), 100);
        EXPECT_EQ(Pixel(619, y), 100);
    }
    EXPECT_EQ(recordedDirectAccessDepth, 0);
}

// The spans of view's race frame.
std::vector<Span> RaceFrameSpans(const View& view)
{
    BeginRaceDrawing(view);
    EnterDrawList(view);
    ScanEdges();
    return SpanList();
}

::testing::AssertionResult SameSpans(const std::vector<Span>& a, const std::vector<Span>& b)
{
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "span counts differ";
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].count != b[i].count ||
            a[i].material != b[i].material || a[i].u != b[i].u || a[i].v != b[i].v ||
            a[i].uStep != b[i].uStep || a[i].vStep != b[i].vStep)
            return ::testing::AssertionFailure() << "span " << i << " on line " << a[i].y;
    }
    return ::testing::AssertionSuccess();
}

// The catalogue meshes are drawn from the working polygons built at load: the same spans as
// from corners copied for the frame, for the road and for a turned opponent, whose planes are
// turned as OrientMesh turns them; and a slot whose
// mesh was loaded anew (other arrays) is drawn from its own corners, not from the old table.
TEST_F(Frames, CatalogueTablesDrawTheSpansOfCopiedCornersAndNeverOfAReplacedMesh)
{
    View view = RaceViewWithATurnedOpponent();
    ASSERT_NE(MeshTableOf(&meshCatalogue.opponentB[1]), nullptr);
    ASSERT_NE(MeshTableOf(&meshCatalogue.trackPlain[straightType]), nullptr);
    const std::vector<Span> fromTables = RaceFrameSpans(view);
    const MeshPolygon turned = MeshTableOf(&meshCatalogue.opponentB[1])[0];
    const ViewEntry* part = nullptr;
    for (int e = 0; e < view.drawCount; ++e)
        if (view.drawList[e].mesh == &meshCatalogue.opponentB[1]) part = &view.drawList[e];
    ASSERT_NE(part, nullptr);
    OrientMesh(part->direction, part->mesh);
    EXPECT_EQ(turned.normal.x, workMesh.polygons[0].normal.x);
    EXPECT_EQ(turned.normal.z, workMesh.polygons[0].normal.z);
    EXPECT_EQ(turned.planeOffset, workMesh.polygons[0].planeOffset);
    FreeMeshTables();
    ASSERT_EQ(MeshTableOf(&meshCatalogue.opponentB[1]), nullptr);
    EXPECT_TRUE(SameSpans(fromTables, RaceFrameSpans(view)));

    BuildMeshTables();
    TestMesh road = Floor();   // loaded anew: the same road with its texture turned round
    for (int j = 0; j < 4; ++j) road.polygons[0].texCoords[j][0] = 63 - (j == 1 || j == 2) * 63;
    for (int type : {straightType, startPieceType, endPieceType})
        meshCatalogue.trackPlain[type] = road.mesh;
    EXPECT_EQ(MeshTableOf(&meshCatalogue.trackPlain[straightType]), nullptr);
    const std::vector<Span> replaced = RaceFrameSpans(view);
    EXPECT_FALSE(SameSpans(fromTables, replaced));
    FreeMeshTables();
    EXPECT_TRUE(SameSpans(replaced, RaceFrameSpans(view)));
    BuildMeshTables();
}

// An entry wholly beside the view is passed over before its vertices are placed: whichever
// way the eye looks, the spans are those of placing and clipping every entry, and the squares
// behind and beside the eye are the ones passed over.
TEST_F(Frames, EntriesBesideTheViewArePassedOverWithTheSameSpans)
{
    View view = RaceViewWithATurnedOpponent();
    const int32_t passedBefore = entriesPassedOver;
    for (int step = 0; step < 24; ++step) {
        for (double pitch : {0.0, 0.3, 6.0}) {
            view.viewOrientation = Orientation(0, pitch, step * angleWrap / 24);
            cullEntriesOutside = true;
            const std::vector<Span> passingOver = RaceFrameSpans(view);
            cullEntriesOutside = false;
            EXPECT_TRUE(SameSpans(passingOver, RaceFrameSpans(view))) << step << " " << pitch;
        }
    }
    cullEntriesOutside = true;
    EXPECT_GT(entriesPassedOver, passedBefore);
}

TEST_F(Frames, RaceAndPreviewFramesAllocateNothing)
{
    opponents[1].segment = startSegment + 1;
    opponents[1].local = {0, 100, 20};
    RacePass();   // warm-up: anything lazily set up happens before counting
    PreviewPass();
    const long before = AllocationCount();
    RacePass();
    RacePass();
    PreviewPass();
    EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(Frames, PreviewShowsTheTurningModelOverThePictureWithThreeBars)
{
    screenState = screenVehicleSelect;
    menuIndex = 3;
    previewSpin = 41;
    PreviewPass();
    EXPECT_EQ(previewSpin, 42);
    EXPECT_EQ(previewDirection.x, sinTable[42]);
    EXPECT_EQ(previewDirection.z, cosTable[42]);
    EXPECT_EQ(previewDirection.y, 0.4);
    for (int i = 0; i < opponentTotal; ++i)
        EXPECT_EQ(opponents[i].direction.x, 0) << "the preview writes no opponent";
    EXPECT_EQ(drawCount, 3);
    EXPECT_EQ(drawList[1].mesh, &meshCatalogue.opponentW[3]);
    EXPECT_EQ(player.position.z, 0);

    EXPECT_EQ(Pixel(0, 0), background[0]);
    EXPECT_EQ(Pixel(639, 479), background[479 * 1280 + 639]);
    // Vehicle 3: speed 36 / 35 -> 102 pixels with no rest; health 80 / 150 -> 53 and 47.
    EXPECT_EQ(Pixel(20, 180), 156);
    EXPECT_EQ(Pixel(121, 189), 156);
    EXPECT_EQ(Pixel(122, 185), background[185 * 1280 + 122]);
    EXPECT_EQ(Pixel(72, 240), 156);
    EXPECT_EQ(Pixel(73, 240), 247);
    EXPECT_EQ(Pixel(119, 249), 247);
    EXPECT_EQ(Pixel(120, 249), background[249 * 1280 + 120]);
    // The model, 50 ahead on the view axis, covers the centre of the view.
    uint8_t centre = Pixel(319, 239);
    EXPECT_GE(centre, 32);
    EXPECT_LT(centre, 96);

    // Back on the screen later, the turn goes on; a negative index is taken as 0.
    menuIndex = -1;
    PreviewPass();
    EXPECT_EQ(previewSpin, 43);
    EXPECT_EQ(menuIndex, 0);
    EXPECT_EQ(drawList[0].mesh, &meshCatalogue.opponentB[0]);
}

}   // namespace
