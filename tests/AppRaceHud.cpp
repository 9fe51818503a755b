// SPDX-License-Identifier: MIT
// The race display: its lines from the race's records (level, place, clock, best time), shown
// only with hud = race; drawn at the top left in a size that follows the frame's height, with
// "PAUSED" in the middle while paused, at every frame size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/BestTimes.h"
#include "app/Pause.h"
#include "app/RaceRecords.h"
#include "platform/Features.h"
#include "platform/Platform.h"
#include "render/Hud.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "sim/RaceStanding.h"

namespace {

constexpr uint8_t background = 77;

// A frame of the given size with a grey palette: entry i is (i, i, i).
struct Frame {
    std::vector<uint8_t> pixels;
    DrawingSurface surface{};

    Frame(int width, int height) : pixels(static_cast<size_t>(width) * height, background)
    {
        surface.width = width;
        surface.height = height;
        surface.bitsPerPixel = 8;
        surface.rowBytes = width;
        surface.pixels = pixels.data();
        for (int i = 0; i < paletteSize; ++i) {
            const uint8_t v = static_cast<uint8_t>(i);
            surface.palette[i] = PaletteEntry{v, v, v, 0};
        }
    }

    // The smallest box holding every pixel that is no longer the background.
    struct Box {
        int left, top, right, bottom;   // right and bottom exclusive; left > right when empty
    };
    Box Drawn() const
    {
        Box box = {surface.width, surface.height, 0, 0};
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) {
                if (pixels[static_cast<size_t>(y) * surface.width + x] == background) continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
        return box;
    }
};

HudView Lines(std::initializer_list<const char*> lines, int paused)
{
    HudView hud = {};
    for (const char* line : lines)
        std::snprintf(hud.lines[hud.lineCount++], hudLineSize, "%s", line);
    hud.paused = paused;
    return hud;
}

class RaceHud : public testing::Test {
protected:
    void TearDown() override
    {
        gameFeatures = GameFeatures{0, 0, 0};
        racePaused = 0;
        ForgetBestTimes();
    }
};

TEST_F(RaceHud, ShowsLevelPlaceClockAndBestTimeFromTheRacesRecords)
{
    gameFeatures = GameFeatures{1, 0, 0};
    ForgetBestTimes();
    levelNumber = 3;
    raceClock.passes = 2 * 1800 + 95;   // 2 minutes, 3.1666 seconds
    player = PlayerState{};
    for (Opponent& opponent : opponents) opponent = Opponent{};
    opponents[4].place = 1;   // one opponent has finished
    const HudView& hud = RaceHudView();
    ASSERT_EQ(hud.lineCount, 4);
    EXPECT_STREQ(hud.lines[0], "LEVEL 3");
    EXPECT_STREQ(hud.lines[1], "PLACE 2/7");
    EXPECT_STREQ(hud.lines[2], "TIME  02:03.16");
    EXPECT_STREQ(hud.lines[3], "BEST  --:--.--");
    EXPECT_EQ(hud.paused, 0);
}

TEST_F(RaceHud, ClassicShowsNoLinesButStillThePause)
{
    racePaused = 1;
    const HudView& hud = RaceHudView();
    EXPECT_EQ(hud.lineCount, 0);
    EXPECT_EQ(hud.paused, 1);
    racePaused = 0;
    Frame frame(640, 480);
    DrawHud(RaceHudView(), &frame.surface);
    EXPECT_GT(frame.Drawn().left, frame.Drawn().right) << "the designed frame is untouched";
}

struct SizeCase {
    int width, height, scale;
};

class HudSizes : public testing::TestWithParam<SizeCase> {};

// The lines stand in the top left, clear of the bars at the top right, in letters scaled by
// the frame's height; "PAUSED" stands in the middle.
TEST_P(HudSizes, TextIsPlacedAndSizedByTheFrame)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(HudScale(c.height), c.scale);
    Frame lines(c.width, c.height);
    DrawHud(Lines({"LEVEL 5", "PLACE 7/7", "TIME  99:59.99", "BEST  --:--.--"}, 0), &lines.surface);
    const Frame::Box box = lines.Drawn();
    EXPECT_GT(box.left, 0);
    EXPECT_GT(box.top, 0);
    // 14 letters of 6 font pixels, 4 lines of 10, each font pixel scale frame pixels.
    EXPECT_LE(box.right, box.left + (14 * 6 + 1) * c.scale);
    EXPECT_LE(box.bottom, box.top + (4 * 10 + 1) * c.scale);
    EXPECT_GE(box.right - box.left, 14 * 6 * c.scale - c.scale);
    EXPECT_LT(box.right, c.width * 3 / 8) << "clear of the bars";

    Frame paused(c.width, c.height);
    DrawHud(Lines({}, 1), &paused.surface);
    const Frame::Box middle = paused.Drawn();
    EXPECT_NEAR((middle.left + middle.right) / 2.0, c.width / 2.0, 2 * c.scale);
    EXPECT_NEAR((middle.top + middle.bottom) / 2.0, c.height / 2.0, 2 * c.scale);
}

INSTANTIATE_TEST_SUITE_P(Frames, HudSizes,
                         testing::Values(SizeCase{320, 240, 1}, SizeCase{640, 480, 2},
                                         SizeCase{1280, 960, 4}, SizeCase{1920, 1080, 4},
                                         SizeCase{2560, 1080, 4}, SizeCase{3840, 2160, 9}));

// The letters take a near-white palette entry and their outline the darkest, so they read on
// any part of the race's picture.
TEST(HudColours, LightLettersOutlinedInDark)
{
    Frame frame(640, 480);
    DrawHud(Lines({"8"}, 0), &frame.surface);
    int light = 0, dark = 0, other = 0;
    for (uint8_t p : frame.pixels) {
        if (p == background) continue;
        if (p >= 240) ++light;
        else if (p == 0) ++dark;
        else ++other;
    }
    EXPECT_GT(light, 0);
    EXPECT_GT(dark, light / 2);
    EXPECT_EQ(other, 0);
}

// A text at a frame's edge is cut at the edge, never written beyond it.
TEST(HudClipping, TinyFramesAreNotWrittenOutside)
{
    std::vector<uint8_t> guarded(40 * 30 + 64, background);
    DrawingSurface surface{};
    surface.width = 40;
    surface.height = 30;
    surface.bitsPerPixel = 8;
    surface.rowBytes = 40;
    surface.pixels = guarded.data();
    DrawHud(Lines({"LEVEL 5", "PLACE 7/7", "TIME  99:59.99", "BEST  --:--.--"}, 1), &surface);
    for (size_t i = 40 * 30; i < guarded.size(); ++i) ASSERT_EQ(guarded[i], background) << i;
}

}   // namespace
