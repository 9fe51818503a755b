// SPDX-License-Identifier: MIT
// Holes in the race picture where the draw limit shows: the view draws three track pieces and
// sometimes a fourth, so on curves and at the far end of straights the sky can show below the
// horizon where more track lies. Over every race pass of a whole game driven by the autopilot
// (the whole-game test's vehicle and seed), each pass is drawn twice: once with the game's own
// draw list, and once with every piece within reach (six segments either way of the player's).
// A pass is a hole when the game's picture shows at least holeArea more background pixels below
// the horizon than the full one; a hole is a run of such passes, of any length. The layouts
// and the walls of the levels keep them few; the figures per level are printed.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/ContentStartup.h"
#include "app/Drawing.h"
#include "app/FrameView.h"
#include "app/Pass.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "platform/recording/Recording.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "render/ViewConstants.h"
#include "sim/Camera.h"
#include "sim/Navigation.h"
#include "sim/Random.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "sim/RaceRules.h"
#include "tests/support/GeneratedData.h"

namespace {

constexpr int levelCount = 5;
constexpr int gameVehicle = 3;          // as tests/app/full_game.input chooses
constexpr uint32_t gameSeed = 1;        // as tests/app/full_game.sh runs
constexpr int passesPerSegment = 100;   // a piece is 640 units; even crawling at 6.4 a pass
constexpr int holeArea = 1000;          // more background pixels below the horizon than this
constexpr int reach = 6;                // segments either way that the full list draws
// The hole passes over the whole game that the levels must not exceed: the written level plans
// show 28 in 12 holes over 4,251 passes (the levels of the weighted search before them showed
// 109 in 57 over 5,780); a layout that opens more views across curves fails here.
constexpr int holePassLimit = 50;

// Background pixels of the current span list whose view ray points below the horizon. Along a
// screen line the height of the ray's direction changes linearly with the column.
int BackgroundBelowHorizon()
{
    const double(*m)[3] = viewOrientation.m;   // rows viewRight, viewUp, forward
    int count = 0;
    for (const Span* span = spans; span < spanEnd; ++span) {
        if (span->material != 0) continue;
        const double up = (yCenter - span->y) / projScale;
        for (int x = span->x; x < span->x + span->count; ++x) {
            const double right = (x - xCenter) / projScale;
            count += right * m[0][1] + up * m[1][1] + m[2][1] < 0;
        }
    }
    return count;
}

DrawEntry gameList[drawListSize];

// The one place that knows the camera's and the renderer's interface: after the game's race
// frame (whose spans are still in the list) returns the background below the horizon of the
// game's picture and of the same view drawn with every piece within reach, then puts the
// game's draw list back. The full list keeps what the race frame appended (beam, opponents)
// as far as the list has room.
void CountBothPictures(int* game, int* full)
{
    *game = BackgroundBelowHorizon();
    const int gameCount = drawCount;
    std::copy(drawList, drawList + drawListSize, gameList);
    int count = 0;
    bool beam = false;
    for (int s = player.segment - reach; s <= player.segment + reach; ++s) {
        if (s < 0 || s >= trackTableSize || trackTable[s].type == guardType) continue;
        const int type = trackTable[s].type;
        drawList[count++] = {&meshCatalogue.trackPlain[type], s, -1};
        drawList[count++] = {&meshCatalogue.trackW[type], s, -1};
        drawList[count++] = {&meshCatalogue.trackG[type], s, -1};
        if (!beam && (type == startPieceType || type == endPieceType)) {
            beam = true;
            drawList[count++] = {&meshCatalogue.trackPlain[beamSlot], s, -1};
        }
    }
    for (int e = 0; e < gameCount && count < drawListSize; ++e)
        if (gameList[e].entryOpponent >= 0) drawList[count++] = gameList[e];
    drawCount = count;
    static View fullView;   // static: a view is too large for the test's stack under ASan
    FillRaceView(&fullView);
    BeginRaceDrawing(fullView);
    EnterDrawList(fullView);
    ScanEdges();
    *full = BackgroundBelowHorizon();
    std::copy(gameList, gameList + drawListSize, drawList);
    drawCount = gameCount;
}

// The camera's case for the current view, by how much it looks toward the way out (dA) and the
// way back (dB) of the player's segment, and what the player's segment and the next are.
enum HoleCase { curveBothWays, curveAhead, curveSideways, straightAhead, otherCase, caseCount };
const char* const caseNames[caseCount] = {"curve, both ways", "curve, ahead", "curve, sideways",
                                          "straight, ahead", "other"};

bool IsCurve(int type) { return type >= 3 && type <= 14; }

HoleCase CameraCase()
{
    const TrackSegment& s = trackTable[player.segment];
    const double dA = Dot(player.forward, s.nextDir), dB = Dot(player.forward, s.prevDir);
    if (IsCurve(s.type)) {
        if (dA > 0 && dB > 0) return curveBothWays;
        if (dA > 0) return curveAhead;
        if (dB <= 0) return curveSideways;
        return otherCase;
    }
    return dA > 0 && dB <= 0 ? straightAhead : otherCase;
}

int casesSeen[caseCount];   // holes by the case of their first pass, over the whole game

struct LevelHoles {
    int passes;
    int holePasses;   // passes whose picture shows a hole
    int holes;        // runs of consecutive hole passes
    int longest;      // the longest run, in passes
};

// One race as the game runs it with VELMORA_AUTOPILOT=1: per pass the autopilot's logic step,
// then the race frame with its drawing, then the same view with the full list.
LevelHoles RaceAndCount(int level)
{
    ResetRaceState();
    chosenVehicle = gameVehicle;
    levelNumber = level;
    screenState = screenRace;
    menuIndex = 0;
    SeedRandom(gameSeed);   // before the start, which places the opponents
    StartRace(level);
    ApplyRaceEffects();
    LevelHoles result{0, 0, 0, 0};
    const int passLimit = passesPerSegment * FindEndSegment();
    int run = 0;
    while (screenState == screenRace && result.passes < passLimit) {
        AutopilotGameLogic();
        StepScreen();
        RaceFrame();
        int game = 0, full = 0;
        CountBothPictures(&game, &full);
        const bool hole = game - full >= holeArea;
        result.holePasses += hole;
        result.holes += hole && run == 0;
        if (hole && run == 0) ++casesSeen[CameraCase()];
        run = hole ? run + 1 : 0;
        result.longest = std::max(result.longest, run);
        ++result.passes;
    }
    return result;
}

TEST(RenderHoles, AWholeAutopilotGameShowsFewHolesWhereTheDrawLimitEnds)
{
    if (!HaveGeneratedData()) GTEST_SKIP() << NoGeneratedData();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(GeneratedDataFolder());
    ResetRecordingPlatform();
    displayHandle = StartFramework("Velmora");
    SwitchDisplayMode(pictureBits, displayFullScreen);
    screenWidth = 640;
    screenHeight = 480;
    LoadContent();
    Picture* background = LoadPicture("bitmaps\\Choose.bmp", 1);
    Picture* textures = LoadPicture("bitmaps\\Choosetex.bmp", 1);
    SetRenderSources(background, textures);

    int passes = 0, holePasses = 0, holes = 0;
    std::printf("%5s %6s %11s %5s %7s\n", "level", "passes", "hole passes", "holes", "longest");
    for (int level = 1; level <= levelCount; ++level) {
        const LevelHoles counted = RaceAndCount(level);
        std::printf("%5d %6d %11d %5d %7d\n", level, counted.passes, counted.holePasses,
                    counted.holes, counted.longest);
        passes += counted.passes;
        holePasses += counted.holePasses;
        holes += counted.holes;
    }
    std::printf("whole game: %d passes, %d hole passes in %d holes\n", passes, holePasses, holes);
    for (int c = 0; c < caseCount; ++c) std::printf("%5d holes: %s\n", casesSeen[c], caseNames[c]);
    std::filesystem::current_path(previous);
    FreeContent();
    FreePicture(background);
    FreePicture(textures);
    ASSERT_GT(passes, 0);
    EXPECT_LE(holePasses, holePassLimit)
        << holePasses << " hole passes (" << holes << " holes) in " << passes << " passes";
}

// The same game at other frame sizes, with the designed draw list and with view_distance =
// far: per pass the game's view and the full list's view drawn at the size; the hole area grows
// with the frame's pixels. Printed for the README; the far view must leave fewer holes than the
// designed one and almost none.
struct SizedHoles {
    int width, height;
    bool far;
    int holePasses, holes, run;
};

int BackgroundBelowHorizonOf(const View& view)
{
    BeginRaceDrawing(view);
    EnterDrawList(view);
    ScanEdges();
    return BackgroundBelowHorizon();
}

void CountSized(SizedHoles* sized)
{
    static View view;
    farViewDistance = sized->far;
    FillRaceView(&view);
    farViewDistance = false;
    view.width = sized->width;
    view.height = sized->height;
    const int game = BackgroundBelowHorizonOf(view);
    const int gameCount = drawCount;
    std::copy(drawList, drawList + drawListSize, gameList);
    int count = 0;
    for (int s = player.segment - reach; s <= player.segment + reach; ++s) {
        if (s < 0 || s >= trackTableSize || trackTable[s].type == guardType) continue;
        const int type = trackTable[s].type;
        drawList[count++] = {&meshCatalogue.trackPlain[type], s, -1};
        drawList[count++] = {&meshCatalogue.trackW[type], s, -1};
        drawList[count++] = {&meshCatalogue.trackG[type], s, -1};
    }
    for (int e = 0; e < gameCount && count < drawListSize; ++e)
        if (gameList[e].entryOpponent >= 0 ||
            gameList[e].mesh == &meshCatalogue.trackPlain[beamSlot])
            drawList[count++] = gameList[e];
    drawCount = count;
    FillRaceView(&view);
    view.width = sized->width;
    view.height = sized->height;
    const int full = BackgroundBelowHorizonOf(view);
    std::copy(gameList, gameList + drawListSize, drawList);
    drawCount = gameCount;
    const int64_t area = int64_t{holeArea} * sized->width * sized->height / (640 * 480);
    const bool hole = game - full >= area;
    sized->holePasses += hole;
    sized->holes += hole && sized->run == 0;
    sized->run = hole ? sized->run + 1 : 0;
}

TEST(RenderHoles, WiderFramesAndTheFarView)
{
    if (!HaveGeneratedData()) GTEST_SKIP() << NoGeneratedData();
#if defined(VELMORA_SANITIZED)
    // Four whole games at up to 2560 x 1080 are a measure, not a probe: the optimised build
    // counts them, and the sanitized run draws frames of these sizes in RenderResolution.
    GTEST_SKIP() << "the hole count of wide frames runs in the optimised build";
#endif
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(GeneratedDataFolder());
    ResetRecordingPlatform();
    displayHandle = StartFramework("Velmora");
    SwitchDisplayMode(pictureBits, displayFullScreen);
    screenWidth = 640;
    screenHeight = 480;
    LoadContent();
    char why[160];
    ASSERT_TRUE(SizeSpanList(1080, why, sizeof why)) << why;
    SizedHoles sizes[] = {{1920, 1080, false, 0, 0, 0},
                          {1920, 1080, true, 0, 0, 0},
                          {2560, 1080, false, 0, 0, 0},
                          {2560, 1080, true, 0, 0, 0}};
    int passes = 0;
    for (int level = 1; level <= levelCount; ++level) {
        ResetRaceState();
        chosenVehicle = gameVehicle;
        levelNumber = level;
        screenState = screenRace;
        menuIndex = 0;
        SeedRandom(gameSeed);
        StartRace(level);
        ApplyRaceEffects();
        const int passLimit = passesPerSegment * FindEndSegment();
        for (int pass = 0; screenState == screenRace && pass < passLimit; ++pass, ++passes) {
            AutopilotGameLogic();
            StepScreen();
            RaceFrame();
            for (SizedHoles& sized : sizes) CountSized(&sized);
        }
        for (SizedHoles& sized : sizes) sized.run = 0;
    }
    SetViewConstants(640, 480);
    std::filesystem::current_path(previous);
    FreeContent();
    for (const SizedHoles& sized : sizes) {
        std::printf("%4d x %4d %-8s: %d hole passes in %d holes of %d passes\n", sized.width,
                    sized.height, sized.far ? "far" : "designed", sized.holePasses, sized.holes,
                    passes);
    }
    ASSERT_GT(passes, 0);
    constexpr int farHolePassLimit = 5;   // near zero: none measured at either size
    for (int i = 0; i < 4; i += 2) {
        EXPECT_LE(sizes[i + 1].holePasses, sizes[i].holePasses);
        EXPECT_LE(sizes[i + 1].holePasses, farHolePassLimit);
    }
}

}   // namespace
