// SPDX-License-Identifier: MIT
// The mesh catalogue and content start-up, on the generated game data.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/ContentStartup.h"
#include "app/MouseSetup.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "content/Waypoints.h"
#include "platform/recording/Recording.h"
#include "render/Pipeline.h"
#include "render/RaceFrame.h"
#include "sim/Camera.h"
#include "sim/Navigation.h"
#include "sim/Player.h"
#include "sim/Mouse.h"
#include "sim/Driving.h"
#include "sim/Race.h"
#include "sim/Random.h"
#include "tests/ContentFiles.h"
#include "tests/support/GeneratedData.h"

namespace {

// Loads the generated game data through the real loaders and checks what they leave in globals
// such as meshCatalogue, trackTable, waypointGraphs and player, along with the platform calls that
// were recorded. The GameData tests work directly in the generated folder, while MissingMesh works
// in a temporary copy with one mesh removed. Because the results live in globals, each check has
// to follow the load it belongs to, and meshes stay loaded after a test unless it frees them.
const std::filesystem::path dataDir = GeneratedDataFolder();

// Runs in the generated data folder, as the game does.
class GameData : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveGeneratedData()) {
            GTEST_SKIP() << NoGeneratedData();
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dataDir);
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp skipped the test; previous_ is still empty then and there
        // is no folder to return to.
        if (!previous_.empty()) {
            std::filesystem::current_path(previous_);
        }
    }

    std::filesystem::path previous_;
};

int LineCount(const std::string& text, const std::string& line)
{
    std::istringstream in(text);
    int count = 0;
    for (std::string l; std::getline(in, l);) {
        // Only a line equal to the whole text counts; the comparison adds 1 or 0.
        count += l == line;
    }
    return count;
}

bool IsEmpty(const Mesh& m)
{
    return m.vertexCount == 0 && m.polygonCount == 0 && m.vertices == nullptr &&
           m.polygons == nullptr;
}

void ExpectSameMesh(const Mesh& a, const Mesh& b)
{
    EXPECT_NE(a.vertices, b.vertices);   // each opponent has its own copy
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    ASSERT_EQ(a.polygonCount, b.polygonCount);
    for (int i = 0; i < a.vertexCount; ++i) {
        EXPECT_EQ(a.vertices[i].x, b.vertices[i].x);
        EXPECT_EQ(a.vertices[i].y, b.vertices[i].y);
        EXPECT_EQ(a.vertices[i].z, b.vertices[i].z);
    }
    for (int i = 0; i < a.polygonCount; ++i) {
        EXPECT_EQ(a.polygons[i].vertexCount, b.polygons[i].vertexCount);
        EXPECT_EQ(a.polygons[i].material, b.polygons[i].material);
        // Polygon corners are pointers into their own mesh's vertex array, so the addresses differ
        // between copies. Subtracting the array's start turns them into indices that can be
        // compared; only the first corner is checked.
        EXPECT_EQ(a.polygons[i].vertices[0] - a.vertices, b.polygons[i].vertices[0] - b.vertices);
    }
}

void ExpectMaterial(const Mesh& mesh, int material)
{
    for (int i = 0; i < mesh.polygonCount; ++i) {
        ASSERT_EQ(mesh.polygons[i].material, material) << "polygon " << i;
    }
}

}   // namespace

TEST_F(GameData, EveryMeshLoadsIntoItsSlot)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int failures = LoadCatalogueMeshes();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(failures, 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(LineCount(out, "cannot open file"), 0);
    // Two lines are printed for each of the 79 meshes: 20 track pieces in three variants make 60,
    // the beam adds 1, and six opponents with three meshes each add 18.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2 * 79);

    const MeshCatalogue& c = meshCatalogue;
    for (int slot = 0; slot < trackSlots; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const bool piece = slot >= 1 && slot <= 20;
        EXPECT_EQ(IsEmpty(c.trackPlain[slot]), !piece && slot != beamSlot);
        EXPECT_EQ(IsEmpty(c.trackW[slot]), !piece);
        EXPECT_EQ(IsEmpty(c.trackG[slot]), !piece);
        // Empty slots pass the material checks because they have no polygons to loop over; the
        // emptiness checks above make sure that the right slots are filled.
        ExpectMaterial(c.trackPlain[slot], slot == beamSlot ? 1 : 7);
        ExpectMaterial(c.trackW[slot], 6);
        ExpectMaterial(c.trackG[slot], -1);
    }
    const int materialsB[] = {3, 3, 3, 3, 3, 3}, materialsW[] = {1, 4, 2, 4, 1, 4},
              materialsA[] = {2, 2, 1, 1, 2, 2};
    for (int i = 0; i < opponentCount; ++i) {
        EXPECT_FALSE(IsEmpty(c.opponentB[i]));
        ExpectMaterial(c.opponentB[i], materialsB[i]);
        ExpectMaterial(c.opponentW[i], materialsW[i]);
        ExpectMaterial(c.opponentA[i], materialsA[i]);
    }
    // Opponents 4 and 5 repeat the shapes of 0 and 1, which is why the material lists above also
    // agree at those positions.
    for (int i : {0, 1}) {
        ExpectSameMesh(c.opponentB[i], c.opponentB[i + 4]);
        ExpectSameMesh(c.opponentW[i], c.opponentW[i + 4]);
        ExpectSameMesh(c.opponentA[i], c.opponentA[i + 4]);
    }
}

TEST_F(GameData, EveryLevelAndGraphLoads)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadWaypointGraphs(), 0);
    FillVehicleTable();
    for (int level = 1; level <= lastLevel; ++level) {
        EXPECT_NE(LoadLevelMap(level), -1) << level;
        // All levels load into the one trackTable, so this has to be checked before the next level
        // is loaded.
        EXPECT_GT(trackTable[4].type, 0) << "level " << level << " has pieces";
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (int n = 0; n < graphCount; ++n) {
        EXPECT_GT(waypointGraphs[n].nodeCount, 0) << "graph " << n;
    }
}

TEST_F(GameData, ContentStartUpPreparesTheRun)
{
    // Emptying the recording first means that the searches from index 0 below find calls made by
    // this start-up.
    ResetRecordingPlatform();
    setenv("VELMORA_SEED", "1234", 1);
    screenWidth = 640;
    screenHeight = 480;
    // These are deliberately stale values: the checks after LoadContent expect the start segment
    // and zeros, which shows that it resets them.
    player.segment = 7;
    player.speed = 5;
    drawCount = 3;
    testing::internal::CaptureStdout();
    LoadContent();
    testing::internal::GetCapturedStdout();
    unsetenv("VELMORA_SEED");

    EXPECT_EQ(mouseState.centreX, 320);
    EXPECT_EQ(mouseState.centreY, 240);
    // These follow from the 640x480 set above: the scale is half the width, 320, and the centres
    // are (640 - 1) / 2 = 319.5 and (480 - 1) / 2 = 239.5.
    EXPECT_EQ(projScale, 320);
    EXPECT_EQ(xCenter, 319.5);
    EXPECT_EQ(yCenter, 239.5);
    EXPECT_EQ(player.segment, startSegment);
    EXPECT_EQ(player.originSegment, startSegment);
    EXPECT_EQ(player.speed, 0);
    EXPECT_EQ(drawCount, 0);
    EXPECT_EQ(finishedCount, 0);
    EXPECT_NE(workMesh.vertices, nullptr);
    EXPECT_NE(workMesh.polygons, nullptr);
    EXPECT_GT(waypointGraphs[36].nodeCount, 0);
    EXPECT_GT(vehicleTable[0].maxSpeed, 0);

    // The first number drawn after start-up must equal the first one after seeding with 1234. This
    // shows that VELMORA_SEED was used and that start-up left the generator at the beginning of
    // its sequence.
    const int drawn = NextRandom();
    SeedRandom(1234);
    EXPECT_EQ(drawn, NextRandom());

    // The mouse: thresholds off, cursor hidden and centred; shutdown puts it back.
    const int set = FindRecordedCall(recordedSetMouseParameters, 0);
    ASSERT_GE(set, 0);
    EXPECT_EQ(recordedCalls[set].ints[0], 0);
    EXPECT_EQ(recordedCalls[set].ints[1], 0);
    EXPECT_EQ(recordedCalls[set].ints[2], 1);
    // Each search starts from the call found before it, so the test proves the order as well:
    // parameters, then hiding, then centring. The assertion on the index comes before it is used,
    // as a negative one means no such call.
    const int hide = FindRecordedCall(recordedShowCursor, set);
    ASSERT_GE(hide, 0);
    EXPECT_EQ(recordedCalls[hide].ints[0], 0);
    const int centre = FindRecordedCall(recordedSetCursorPosition, hide);
    ASSERT_GE(centre, 0);
    EXPECT_EQ(recordedCalls[centre].ints[0], 320);
    EXPECT_EQ(recordedCalls[centre].ints[1], 240);

    // Drops the start-up calls, so that the single parameter call counted below belongs to the
    // shutdown.
    ClearRecording();
    RestoreMouse();
    FreeContent();
    EXPECT_EQ(CountRecordedCalls(recordedSetMouseParameters), 1);
    const int show = FindRecordedCall(recordedShowCursor, 0);
    ASSERT_GE(show, 0);
    EXPECT_EQ(recordedCalls[show].ints[0], 1);
    for (int slot = 0; slot < trackSlots; ++slot) {
        EXPECT_TRUE(IsEmpty(meshCatalogue.trackPlain[slot]));
        EXPECT_TRUE(IsEmpty(meshCatalogue.trackG[slot]));
    }
    EXPECT_FALSE(IsEmpty(meshCatalogue.opponentA[0]));   // left to the end of the process
}

// A missing mesh: every other mesh is still tried, and content start-up ends the game.
class MissingMesh : public ContentFilesTest {
protected:
    void SetUp() override
    {
        // Skipping before the base SetUp leaves folder_ empty, which the base TearDown takes as a
        // sign that there is nothing to remove.
        if (!HaveGeneratedData()) {
            GTEST_SKIP() << NoGeneratedData();
        }
        // This has to come first: it moves into a fresh folder, so the relative paths below name
        // the copy and the generated data keeps its beam mesh. Without the recursive option, copy
        // takes only the files directly inside Meshes.
        ContentFilesTest::SetUp();
        std::filesystem::copy(dataDir / "Meshes", "Meshes");
        std::filesystem::remove("Meshes/Balken.wrl");
    }
};

TEST_F(MissingMesh, EveryOtherMeshIsTriedAndTheGameEnds)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadCatalogueMeshes(), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(LineCount(out, "cannot open file"), 1);
    // The missing mesh prints one line, the error, and the other 78 print two each, 157 in all.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 2 * 78);
    EXPECT_TRUE(IsEmpty(meshCatalogue.trackPlain[beamSlot]));
    EXPECT_FALSE(IsEmpty(meshCatalogue.opponentA[5]));

    // In this style the child process starts the test program again and runs this test from its
    // beginning, SetUp included, up to the statement below. The exit and the redirected output
    // therefore do not touch the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    screenWidth = 640;
    screenHeight = 480;
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "w", stdout);   // the counts again, not wanted here
            LoadContent();
        },
        testing::ExitedWithCode(1), "");
}
