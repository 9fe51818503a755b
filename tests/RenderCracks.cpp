// SPDX-License-Identifier: MIT
// Cracks in the race picture: the sky showing through between two faces of the track that
// meet. Over every race frame of a whole game driven by the autopilot (the whole-game test's
// vehicle and seed), the span list of each frame is searched, in the lower third of the view,
// for background spans of at most 2 pixels lying between two spans of the track (road, walls,
// trim) on the same line. There the track covers the whole view, so any sky is a crack. Faces
// that share their edges' end corners leave almost none; the few left come from the clipper's
// rounding where clipped corners land just outside the view. (Higher up, sky between two
// walls can be the far end of the track in view, and sky between a vehicle's parts can be
// the vehicle's shape: neither is counted.)
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/ContentStartup.h"
#include "app/Drawing.h"
#include "app/Pass.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "platform/recording/Recording.h"
#include "render/Rasteriser.h"
#include "sim/Navigation.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "sim/RaceRules.h"
#include "tests/support/GeneratedData.h"
#include "tests/support/RaceStart.h"

namespace {

constexpr int levelCount = 5;
constexpr int gameVehicle = 3;          // as tests/app/full_game.input chooses
constexpr uint32_t gameSeed = 1;        // as tests/app/full_game.sh runs
constexpr int passesPerSegment = 100;   // a piece is 640 units; even crawling at 6.4 a pass
constexpr int crackWidth = 2;           // a gap of the background at most this wide is a crack
constexpr int firstCountedLine = 320;   // the lower third of the 480 lines of the view
constexpr int roadMaterial = 7, wallMaterial = 6, trimMaterial = -1;

bool IsTrack(int material)
{
    return material == roadMaterial || material == wallMaterial || material == trimMaterial;
}

// Background spans of at most crackWidth pixels between two track spans of the same line in
// the lower third, in the current span list (spans come per line, left to right; the bars
// follow them).
int CountCracks()
{
    int cracks = 0;
    for (const Span* span = spans + 1; span + 1 < spanEnd; ++span) {
        const Span& before = span[-1];
        const Span& after = span[1];
        cracks += span->material == 0 && span->count <= crackWidth && span->y >= firstCountedLine &&
                  before.y == span->y && after.y == span->y && IsTrack(before.material) &&
                  IsTrack(after.material);
    }
    return cracks;
}

struct LevelCracks {
    int frames;
    int cracks;
    int framesWithCracks;
};

// One race as the game runs it with VELMORA_AUTOPILOT=1: per pass the autopilot's logic step,
// then the race frame with its drawing.
LevelCracks RaceAndCount(int level)
{
    StartTestRace(level, gameVehicle, gameSeed);
    LevelCracks result{0, 0, 0};
    const int passLimit = passesPerSegment * FindEndSegment();
    while (screenState == screenRace && result.frames < passLimit) {
        AutopilotGameLogic();
        StepScreen();
        RaceFrame();
        const int cracks = CountCracks();
        result.cracks += cracks;
        result.framesWithCracks += cracks > 0;
        ++result.frames;
    }
    return result;
}

TEST(RenderCracks, AWholeAutopilotGameShowsNoSkyBetweenFacesThatMeet)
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

    int frames = 0, cracks = 0, framesWithCracks = 0;
    std::printf("%5s %6s %6s %18s\n", "level", "frames", "cracks", "frames with cracks");
    for (int level = 1; level <= levelCount; ++level) {
        const LevelCracks counted = RaceAndCount(level);
        std::printf("%5d %6d %6d %18d\n", level, counted.frames, counted.cracks,
                    counted.framesWithCracks);
        frames += counted.frames;
        cracks += counted.cracks;
        framesWithCracks += counted.framesWithCracks;
    }
    std::filesystem::current_path(previous);
    FreeContent();
    FreePicture(background);
    FreePicture(textures);
    ASSERT_GT(frames, 0);
    EXPECT_LT(cracks * 100, frames) << cracks << " cracks in " << frames << " frames ("
                                    << framesWithCracks << " frames with any)";
}

}   // namespace
