// SPDX-License-Identifier: MIT
// The race frame at other sizes than 640 x 480, on the views of a real race (level 1 and
// level 3 driven by the autopilot): at every size the span list covers every pixel exactly once
// and the side planes keep every polygon corner within a pixel of the frame; the sharper 4:3
// frame shows the same surfaces as the designed one; the tables are sized for the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Autopilot.h"
#include "app/ContentStartup.h"
#include "app/Drawing.h"
#include "app/FrameView.h"
#include "app/Screens.h"
#include "app/Startup.h"
#include "platform/recording/Recording.h"
#include "render/Pipeline.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "render/ViewConstants.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "tests/support/GeneratedData.h"

namespace {

constexpr int gameVehicle = 3;   // as the whole-game test chooses
constexpr uint32_t gameSeed = 1;
constexpr int passesPerRace = 600;   // views of the first 20 seconds of each race
constexpr int viewEvery = 25;        // one view in so many passes

struct FrameSize {
    int width, height;
};

// 4:3 at twice the designed size, 16:9 (1080 and 1440 lines), 21:9, 4K (taller than the
// designed edge tables' 2048 rows), a portrait frame narrower than 4:3, and the largest.
constexpr FrameSize sizes[] = {{1280, 960},  {1920, 1080}, {2560, 1440}, {2560, 1080},
                               {3840, 2160}, {1080, 1920}, {7680, 4320}};

// The race views, as the game noted them after each of its steps.
std::vector<View> RaceViews(int level)
{
    player = PlayerState{};
    chosenVehicle = gameVehicle;
    levelNumber = level;
    screenState = screenRace;
    menuIndex = 0;
    StartRace(level);
    ApplyRaceEffects();
    SeedRandom(gameSeed);
    std::vector<View> views;
    for (int pass = 0; pass < passesPerRace && screenState == screenRace; ++pass) {
        AutopilotGameLogic();
        RaceFrame();
        if (pass % viewEvery == 0) views.push_back(FrameView(1.0f));
    }
    return views;
}

class Resolution : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!HaveGeneratedData()) return;
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(GeneratedDataFolder());
        ResetRecordingPlatform();
        displayHandle = StartFramework("Velmora");
        SwitchDisplayMode(pictureBits, displayFullScreen);
        screenWidth = 640;
        screenHeight = 480;
        LoadContent();
        char why[160];
        ASSERT_TRUE(SizeSpanList(maxViewHeight, why, sizeof why)) << why;
        views = new std::vector<View>(RaceViews(1));
        for (const View& view : RaceViews(3)) views->push_back(view);
        std::filesystem::current_path(previous);
    }

    static void TearDownTestSuite()
    {
        if (views == nullptr) return;
        FreeContent();
        delete views;
        views = nullptr;
        SetViewConstants(designedViewWidth, designedViewHeight);
    }

    void SetUp() override
    {
        if (!HaveGeneratedData()) GTEST_SKIP() << NoGeneratedData();
        ASSERT_NE(views, nullptr);
        ASSERT_GT(views->size(), 20u);
    }

    static std::vector<View>* views;
};

std::vector<View>* Resolution::views = nullptr;

View AtSize(View view, int width, int height)
{
    view.width = width;
    view.height = height;
    return view;
}

// The spans of the scene (before the bars) lie line after line, left to right, each beginning
// where the last ended, from column 0 to the frame's width: every pixel exactly once. Returns
// an empty string, or what is wrong.
std::string CoverageFault(int width, int height)
{
    const Span* span = spans;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        for (; span < spanEnd && span->y == y; ++span) {
            if (span->x != x || span->count <= 0) {
                return "line " + std::to_string(y) + ": a span at " + std::to_string(span->x) +
                       " of " + std::to_string(span->count) + " after column " + std::to_string(x);
            }
            x += span->count;
        }
        if (x != width) return "line " + std::to_string(y) + " ends at " + std::to_string(x);
    }
    if (span != spanEnd) return "spans after the last line";
    return "";
}

TEST_F(Resolution, EveryPixelOnceAndEveryCornerWithinAPixelAtEverySize)
{
    for (const FrameSize& size : sizes) {
        char why[160] = "";
        ASSERT_TRUE(FrameFitsTables(size.width, size.height, why, sizeof why)) << why;
        double outsideMost = 0;
        for (const View& raceView : *views) {
            const View view = AtSize(raceView, size.width, size.height);
            BeginRaceDrawing(view);
            cornerOutsideMost = 0;
            const int32_t overflows = spanOverflowCount + edgeOverflowCount;
            EnterDrawList(view);
            ScanEdges();
            ASSERT_EQ(spanOverflowCount + edgeOverflowCount, overflows);
            const std::string fault = CoverageFault(size.width, size.height);
            ASSERT_EQ(fault, "") << size.width << " x " << size.height;
            outsideMost = cornerOutsideMost > outsideMost ? cornerOutsideMost : outsideMost;
        }
        std::printf("%5d x %4d: corners at most %.3f pixels outside\n", size.width, size.height,
                    outsideMost);
        EXPECT_LE(outsideMost, 1.0) << size.width << " x " << size.height;
    }
}

// The owner of every pixel of view at its size: the polygon's number, entered the race frame's
// way (each entry instanced, its polygons through the pipeline) but each polygon with a material
// of its own, so that the span list names the polygon.
std::vector<int32_t> Owners(const View& view)
{
    BeginRaceDrawing(view);
    int32_t polygonNumber = 1;
    for (int e = 0; e < view.drawCount; ++e) {
        const ViewEntry& entry = view.drawList[e];
        ResetEntryState();
        if (entry.mesh == nullptr) continue;
        Vec3 offset = {static_cast<double>(int64_t{entry.anchor.x} - view.viewOrigin.x),
                       static_cast<double>(int64_t{entry.anchor.y} - view.viewOrigin.y),
                       static_cast<double>(int64_t{entry.anchor.z} - view.viewOrigin.z)};
        const Mesh* planes = entry.mesh;
        if (entry.mover != noMover) {
            offset.x += entry.place.x;
            offset.y += entry.place.y - view.eyeHeight;
            offset.z += entry.place.z;
            OrientMesh(entry.direction, entry.mesh);
            planes = &workMesh;
        }
        InstanceMesh(planes, offset);
        for (int k = 0; k < workMesh.polygonCount; ++k) {
            DrawPolygon(&workMesh.polygons[k], planes->polygons[k].normal,
                        planes->polygons[k].planeOffset, polygonNumber++, offset);
        }
    }
    ScanEdges();
    const int width = static_cast<int>(viewWidth);
    std::vector<int32_t> owners(static_cast<size_t>(width) * static_cast<int>(viewHeight), -1);
    for (const Span* span = spans; span < spanEnd; ++span) {
        for (int i = 0; i < span->count; ++i)
            owners[static_cast<size_t>(span->y) * width + span->x + i] = span->material;
    }
    return owners;
}

// 1280 x 960 is the designed view at twice the pixels: its pixel centres (2x, 2y) .. (2x + 1,
// 2y + 1) lie a quarter pixel of 640 x 480 around pixel (x, y)'s centre. A pixel agrees when
// its owner at 640 x 480 owns one of its four at 1280 x 960. It can disagree only where an edge
// or a crossing of two surfaces passes within a quarter pixel of its centre and the two sizes'
// rounding (16.16 edge steps, the first pixel at or right of an edge, depth compared at edge
// crossings) falls apart, where a sliver thinner than a pixel lands on a centre at one size
// only, and on the top and bottom lines, where the designed planes (53 degrees from the table)
// lie 0.6 pixels further out than the exact ones: edge pixels, a fraction of a percent.
TEST_F(Resolution, TwiceTheSizeShowsTheSameSurfacesAsTheDesignedFrame)
{
    constexpr double disagreementBound = 0.005;   // of the frame's pixels, per frame
    int64_t disagreeing = 0, pixels = 0;
    double worst = 0;
    for (const View& raceView : *views) {
        const std::vector<int32_t> designed = Owners(AtSize(raceView, 640, 480));
        const std::vector<int32_t> sharp = Owners(AtSize(raceView, 1280, 960));
        int64_t frameDisagreeing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int32_t owner = designed[static_cast<size_t>(y) * 640 + x];
                bool found = false;
                for (int dy = 0; dy < 2 && !found; ++dy) {
                    for (int dx = 0; dx < 2 && !found; ++dx)
                        found = sharp[static_cast<size_t>(2 * y + dy) * 1280 + 2 * x + dx] == owner;
                }
                frameDisagreeing += !found;
            }
        }
        const double share = static_cast<double>(frameDisagreeing) / (640 * 480);
        worst = share > worst ? share : worst;
        disagreeing += frameDisagreeing;
        pixels += 640 * 480;
    }
    std::printf("pixels whose surface differs: %lld of %lld (%.4f %%), worst frame %.4f %%\n",
                static_cast<long long>(disagreeing), static_cast<long long>(pixels),
                100.0 * disagreeing / pixels, 100.0 * worst);
    EXPECT_LE(worst, disagreementBound);
}

TEST(ResolutionTables, AFrameBeyondTheTablesIsRefusedWithItsReason)
{
    char why[160] = "";
    EXPECT_FALSE(FrameFitsTables(7681, 4320, why, sizeof why));
    EXPECT_NE(std::string(why).find("7681 x 4320"), std::string::npos) << why;
    EXPECT_FALSE(SizeSpanList(maxViewHeight + 1, why, sizeof why));
    EXPECT_TRUE(SizeSpanList(1080, why, sizeof why)) << why;
    EXPECT_TRUE(FrameFitsTables(1920, 1080, why, sizeof why)) << why;
    EXPECT_GE(static_cast<int64_t>(spanCapacity) * 480, int64_t{designedSpanCapacity} * 1080);
}

TEST(ResolutionProjection, FourThreeKeepsTheDesignedViewAndWiderFramesWidenIt)
{
    struct Case {
        int width, height;
        double scale;   // projScale
    };
    const Case cases[] = {
        {640, 480, 320}, {1280, 960, 640}, {1920, 1080, 720}, {2560, 1080, 720}, {1080, 1920, 540}};
    for (const Case& c : cases) {
        SetViewConstants(c.width, c.height);
        EXPECT_DOUBLE_EQ(projScale, c.scale) << c.width << " x " << c.height;
        EXPECT_EQ(designedView, c.width == 640 && c.height == 480);
    }
    SetViewConstants(designedViewWidth, designedViewHeight);
}

}   // namespace
