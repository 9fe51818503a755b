// SPDX-License-Identifier: MIT
// Screen drawing on the recording platform: which picture each screen presents, the palette of
// the 8-bit screens, and the render sources with their slot layout and stand-ins.
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <vector>

#include "AppCalls.h"
#include "AppPictures.h"
#include "app/Drawing.h"
#include "app/Pass.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "platform/recording/Recording.h"
#include "sim/Player.h"
#include "sim/Race.h"

namespace {

constexpr uint8_t untouched = 0xEE;   // back-buffer fill that no stand-in picture uses

class Drawing : public testing::Test {
protected:
    void SetUp() override
    {
        ResetRecordingPlatform();
        displayHandle = StartFramework("Velmora");
        SwitchDisplayMode(16, 0);
        standIns.Install();
        movieActive = 0;
        ClearRecording();
    }

    void TearDown() override
    {
        StandInPictures::Uninstall();
        movieActive = 0;
        ResetRecordingPlatform();
    }

    // Runs the step of a pass on the screen and draws its frame over a back buffer full of
    // `untouched`; returns the first presented pixel.
    static uint16_t DrawOver(ScreenState state, int index)
    {
        screenState = state;
        menuIndex = index;
        DrawingSurface* surface = CurrentSurface(displayHandle);
        std::memset(surface->pixels, untouched,
                    static_cast<size_t>(surface->rowBytes) * surface->height);
        StepScreen();
        DrawFrame();
        return static_cast<uint16_t>(recordedFrontBuffer[0] | (recordedFrontBuffer[1] << 8));
    }

    StandInPictures standIns;
};

constexpr int nothing = -1;
constexpr uint16_t untouchedColour = untouched | (untouched << 8);

struct ScreenCase {
    const char* name;
    ScreenState state;
    int index;
    int movie;
    int picture;   // PictureIndex, or nothing
};

// ctest lists a case by its name, not as a dump of its bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenPictures : public Drawing, public testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenPictures, PresentTheScreensPictureWithOneFlip)
{
    const ScreenCase& c = GetParam();
    movieActive = c.movie;
    int flips = recordedFlipCount;
    uint16_t shown = DrawOver(c.state, c.index);
    EXPECT_EQ(shown, c.picture == nothing ? untouchedColour : StandInColour(c.picture));
    EXPECT_EQ(recordedFlipCount, flips + 1);
}

INSTANTIATE_TEST_SUITE_P(
    States, ScreenPictures,
    testing::Values(ScreenCase{"Startup", screenStartup, 0, 0, pictureStartup},
                    ScreenCase{"MovieLaunch", screenMovieLaunch, 0, 1, pictureMain1},
                    ScreenCase{"MenuEntry0", screenMainMenu, 0, 0, pictureMain1},
                    ScreenCase{"MenuEntry1", screenMainMenu, 1, 0, pictureMain2},
                    ScreenCase{"MenuEntry2", screenMainMenu, 2, 0, pictureMain3},
                    ScreenCase{"MenuWhileMovieAway", screenMainMenu, 1, 1, nothing},
                    ScreenCase{"NotGood", screenNotGood, 0, 0, pictureNotGood},
                    ScreenCase{"WinnerPage0", screenWinner, 0, 0, pictureWinner},
                    ScreenCase{"WinnerPage1", screenWinner, 1, 0, picturePreis},
                    ScreenCase{"NextLevel", screenNextLevel, 0, 0, pictureNextLevel},
                    ScreenCase{"Loser", screenLoser, 0, 0, pictureLoser},
                    ScreenCase{"ExitScreen", screenExit, 0, 0, pictureExit},
                    ScreenCase{"UnusedState", screenUnused4, 0, 0, nothing}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

// A race that ends in its pass (here the player's vehicle is destroyed) has switched to the
// result screens' 16 bits before its view would be drawn; the pass presents the result
// screen's picture, never an empty frame.
TEST_F(Drawing, ARaceThatEndsInItsPassPresentsTheResultPicture)
{
    SwitchDisplayMode(8, 0);
    testing::internal::CaptureStdout();   // no level files here: the race runs on guard records
    StartRace(1);
    testing::internal::GetCapturedStdout();
    ApplyRaceEffects();
    player.health = 0;
    int flips = recordedFlipCount;
    uint16_t shown = DrawOver(screenRace, 0);
    EXPECT_EQ(screenState, screenLoser);
    ASSERT_NE(RecordedCurrentMode(), nullptr);
    EXPECT_EQ(RecordedCurrentMode()->bitsPerPixel, 16);
    EXPECT_EQ(shown, StandInColour(pictureLoser));
    EXPECT_EQ(recordedFlipCount, flips + 1);
}

// A picture file that could not be loaded leaves its screen as the buffer held it.
TEST_F(Drawing, AMissingPictureDrawsNothingButStillFlips)
{
    pictures[pictureStartup] = nullptr;
    pictures[pictureMain2] = nullptr;
    int flips = recordedFlipCount;
    EXPECT_EQ(DrawOver(screenStartup, 0), untouchedColour);
    EXPECT_EQ(DrawOver(screenMainMenu, 1), untouchedColour);
    EXPECT_EQ(recordedFlipCount, flips + 2);
}

TEST_F(Drawing, PicturePaletteGoesToTheDisplayWhole)
{
    SwitchDisplayMode(8, 0);
    ClearRecording();
    UsePicturePalette(&standIns[pictureTexturesB]);
    EXPECT_EQ(RecordedEffects(), (Effects{"palette", "realize"}));
    EXPECT_EQ(std::memcmp(recordedDisplayPalette, standIns[pictureTexturesB].palette,
                          sizeof recordedDisplayPalette),
              0);
}

// Missing picture, or one without a palette: the display keeps the palette it had.
TEST_F(Drawing, AnUnusablePictureKeepsThePreviousPalette)
{
    SwitchDisplayMode(8, 0);
    UsePicturePalette(&standIns[pictureTexturesA]);
    Picture noPalette = standIns[pictureTexturesB];
    noPalette.hasPalette = 0;
    ClearRecording();
    UsePicturePalette(nullptr);
    UsePicturePalette(&noPalette);
    EXPECT_EQ(RecordedEffects(), Effects{});
    EXPECT_EQ(std::memcmp(recordedDisplayPalette, standIns[pictureTexturesA].palette,
                          sizeof recordedDisplayPalette),
              0);
}

TEST_F(Drawing, TextureSlotsFollowTheTileLayoutAndTheBackgroundItsRealRows)
{
    // A background two pixels wider than the screen: rows padded to 644 bytes.
    std::vector<uint8_t> wide(644 * 480, 7);
    Picture background = standIns[pictureBackground];
    background.width = 642;
    background.rowBytes = 644;
    background.pixels = wide.data();
    const Picture& textures = standIns[pictureTexturesA];
    SetRenderSources(&background, &textures);
    EXPECT_EQ(backgroundPixels, wide.data());
    EXPECT_EQ(backgroundRowBytes, 644);
    const int expectedOffset[textureSlotCount] = {0,     0,     4096,  8192, 12288,
                                                  16384, 20480, 24576, 28672};
    for (int slot = 0; slot < textureSlotCount; ++slot) {
        EXPECT_EQ(textureSlots[slot], textures.pixels + expectedOffset[slot]) << "slot " << slot;
    }
}

// Sums every byte the renderers may read through the sources; AddressSanitizer checks the range.
unsigned SumOfReadableSources()
{
    unsigned sum = 0;
    for (int row = 0; row < 480; ++row) {
        for (int x = 0; x < 640; ++x) sum += backgroundPixels[row * backgroundRowBytes + x];
    }
    for (int slot = 0; slot < textureSlotCount; ++slot) {
        for (int i = 0; i < textureBytes; ++i) sum += textureSlots[slot][i];
    }
    return sum;
}

struct SourceCase {
    const char* name;
    int width, height, bits, rowBytes;   // width 0: no picture at all
};

// ctest lists a case by its name, not as a dump of its bytes.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class UnusableSources : public Drawing, public testing::WithParamInterface<SourceCase> {};

// A source the renderers cannot read safely is replaced by a blank one of full size.
TEST_P(UnusableSources, AreReplacedByBlankStandIns)
{
    const SourceCase& c = GetParam();
    std::vector<uint8_t> pixels(static_cast<size_t>(c.rowBytes) * c.height, 9);
    Picture picture{};
    picture.width = c.width;
    picture.height = c.height;
    picture.bitsPerPixel = c.bits;
    picture.rowBytes = c.rowBytes;
    picture.pixels = pixels.data();
    const Picture* given = c.width == 0 ? nullptr : &picture;
    SetRenderSources(given, given);
    ASSERT_NE(backgroundPixels, nullptr);
    EXPECT_NE(backgroundPixels, pixels.data());
    EXPECT_GE(backgroundRowBytes, 640);
    for (int slot = 0; slot < textureSlotCount; ++slot) {
        ASSERT_NE(textureSlots[slot], nullptr);
    }
    EXPECT_NE(textureSlots[0], pixels.data());
    EXPECT_EQ(SumOfReadableSources(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pictures, UnusableSources,
                         testing::Values(SourceCase{"Missing", 0, 0, 8, 0},
                                         SourceCase{"SixteenBits", 640, 512, 16, 1280},
                                         SourceCase{"TooShort", 64, 100, 8, 64},
                                         SourceCase{"RowsNotATileWide", 128, 512, 8, 128}),
                         [](const testing::TestParamInfo<SourceCase>& info) {
                             return info.param.name;
                         });

}   // namespace
