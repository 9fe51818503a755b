// SPDX-License-Identifier: MIT
// The race frame at other sizes than 640 x 480, on the views of a real race (level 1 and
// level 3 driven by the autopilot): at every size the span list covers every pixel exactly once
// and the side planes keep every polygon corner within a pixel of the frame; the sharper 4:3
// frame shows the same surfaces as the designed one; the tables are sized for the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Autopilot.h"
#include "app/ContentStartup.h"
#include "app/DisplayMode.h"
#include "app/Drawing.h"
#include "app/FrameView.h"
#include "app/Pass.h"
#include "app/Screens.h"
#include "app/Startup.h"
#include "platform/recording/Recording.h"
#include "render/Pipeline.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "render/Spans.h"
#include "render/ViewConstants.h"
#include "sim/Camera.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "tests/support/GeneratedData.h"
#include "tests/support/RaceStart.h"

namespace {

constexpr int gameVehicle = 3;   // as the whole-game test chooses
constexpr uint32_t gameSeed = 1;
constexpr int passesPerRace = 600;               // views of the first 20 seconds of each race
constexpr int viewEvery = 25;                    // one view in so many passes
constexpr double designedPlanesOutside = 1.15;   // pixels, see below

struct FrameSize {
    int width, height;
};

// The designed size, 4:3 at twice the designed size, 16:9 (1080 and 1440 lines), 21:9, 4K (taller than the
// designed edge tables' 2048 rows), a portrait frame narrower than 4:3, and the largest.
constexpr FrameSize sizes[] = {{640, 480},   {1280, 960},  {1920, 1080}, {2560, 1440},
                               {2560, 1080}, {3840, 2160}, {1080, 1920}, {7680, 4320}};

// The race views, as the game noted them after each of its steps.
std::vector<View> RaceViews(int level)
{
    StartTestRace(level, gameVehicle, gameSeed);
    std::vector<View> views;
    for (int pass = 0; pass < passesPerRace && screenState == screenRace; ++pass) {
        AutopilotGameLogic();
        StepScreen();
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
        int64_t spanCount = 0;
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
            spanCount += spanEnd - spans;
        }
        std::printf("%5d x %4d: %zu views, %lld spans a view, corners at most %.4f pixels out\n",
                    size.width, size.height, views->size(),
                    static_cast<long long>(spanCount / static_cast<int64_t>(views->size())),
                    outsideMost);
        // At 640 x 480 the planes keep the designed whole degrees: the vertical one at 53
        // degrees lies 320 (cot 53 - 3 / 4) = 1.14 pixels beyond the frame's last line. At any
        // other size they lie on the frame's edges.
        const bool designed = size.width == designedViewWidth && size.height == designedViewHeight;
        EXPECT_LE(outsideMost, designed ? designedPlanesOutside : 1.0)
            << size.width << " x " << size.height;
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

// view_distance = far: the view's free entries take whole segments of track beyond the listed
// ones (the one before them, then those after, in track order); designed leaves the game's list
// exactly as it is.
TEST_F(Resolution, FarViewAddsWholeSegmentsBeyondTheDesignedOnes)
{
    View designed{}, far{};
    farViewDistance = false;
    FillRaceView(&designed);
    farViewDistance = true;
    FillRaceView(&far);
    farViewDistance = false;
    ASSERT_EQ(designed.drawCount, drawCount);
    ASSERT_GT(far.drawCount, designed.drawCount);
    ASSERT_LE(far.drawCount, viewEntryCapacity);
    EXPECT_EQ((far.drawCount - designed.drawCount) % 3, 0);
    int lowest = 1 << 30, highest = -1;
    for (int e = 0; e < designed.drawCount; ++e) {
        EXPECT_EQ(far.drawList[e].mesh, designed.drawList[e].mesh);
        if (drawList[e].entryOpponent >= 0) continue;
        lowest = std::min(lowest, drawList[e].entrySegment);
        highest = std::max(highest, drawList[e].entrySegment);
    }
    DrawEntry listed[viewEntryCapacity];
    const int count = ListFarTrack(listed, viewEntryCapacity - designed.drawCount);
    ASSERT_EQ(count, far.drawCount - designed.drawCount);
    int expected = listed[0].entrySegment == lowest - 1 ? lowest - 1 : highest + 1;
    for (int e = 0; e < count; e += 3) {
        EXPECT_EQ(listed[e].entrySegment, expected) << e;
        EXPECT_EQ(listed[e + 2].entrySegment, expected) << e;
        EXPECT_EQ(listed[e].entryOpponent, -1);
        expected = expected == lowest - 1 ? highest + 1 : expected + 1;
    }
}

// The selection picture on a 1920 x 1080 frame: scaled by 1080 / 480 = 2.25 to 1440 x 1080,
// centred (columns 240 .. 1679), the sides showing each row's edge pixel; read from a picture
// of exactly 640 x 480 pixels, never past it.
TEST(ResolutionLayout, SelectionPictureScaledCentredWithEdgeColouredSides)
{
    std::vector<uint8_t> picture(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x)
            picture[y * 640 + x] = static_cast<uint8_t>((x + 3 * y) % 251);
    }
    const uint8_t* savedPixels = backgroundPixels;
    const int32_t savedRow = backgroundRowBytes;
    backgroundPixels = picture.data();
    backgroundRowBytes = 640;
    backgroundWidth = 640;
    backgroundHeight = 480;
    constexpr int width = 1920, height = 1080;
    char why[160];
    ASSERT_TRUE(SizeSpanList(height, why, sizeof why)) << why;
    SetViewConstants(width, height);
    spanEnd = spans;
    for (int y = 0; y < height; ++y) *NextSpan() = {0, y, width, 0, 0, 0, 0, 0};
    spanEnd->x = spanEndMarker;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
    DrawingSurface surface = {width, height, 8, width, pixels.data(), {}};
    DrawSpansPreview(&surface);
    for (int y : {0, 1, 2, 539, 1077, 1079}) {
        const int row = std::min(479, static_cast<int>((y + 0.5) / 2.25));
        for (int x : {0, 239, 240, 241, 960, 1678, 1679, 1680, 1919}) {
            const int column = std::clamp(static_cast<int>(std::floor((x - 240 + 0.5) / 2.25)), 0,
                                          639);
            EXPECT_EQ(pixels[static_cast<size_t>(y) * width + x], picture[row * 640 + column])
                << x << ", " << y;
        }
    }
    backgroundPixels = savedPixels;
    backgroundRowBytes = savedRow;
    SetViewConstants(designedViewWidth, designedViewHeight);
}

// The race bars at 1920 x 1080: 2.25 times their designed length and height, their top margins
// likewise, and their ends 20 x 2.25 = 45 pixels from the right edge.
TEST(ResolutionLayout, RaceBarsKeepTheirRightMarginInTheFramesMeasure)
{
    SetViewConstants(1920, 1080);
    View view{};
    view.barCount = 2;
    view.bars[0] = {100, 50};
    view.bars[1] = {100, 100};
    spanEnd = spans;
    AddRaceBars(view);
    int healthRows = 0, healthTop = 1 << 30, speedTop = 1 << 30;
    for (const Span* span = spans; span < spanEnd; ++span) {
        EXPECT_GE(span->x, 1875 - 225) << span->y;
        EXPECT_LE(span->x + span->count, 1875) << span->y;
        if (span->material == -148) {   // the full health bar
            EXPECT_EQ(span->count, 225);
            healthRows += 1;
            healthTop = std::min(healthTop, span->y);
        }
        if (span->material == -12) speedTop = std::min(speedTop, span->y);
        // The rest of the half-full speed bar ends at the bar's end.
        if (span->material == -100) {
            EXPECT_EQ(span->x + span->count, 1875);
        }
    }
    EXPECT_EQ(healthRows, 23);   // 10 x 2.25, rounded
    EXPECT_EQ(healthTop, 23);    // 10 x 2.25 below the top
    EXPECT_EQ(speedTop, 68);     // 30 x 2.25
    SetViewConstants(designedViewWidth, designedViewHeight);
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
