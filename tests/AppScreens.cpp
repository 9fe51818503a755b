// SPDX-License-Identifier: MIT
// The screen state machine on the recording platform: each screen's keys and their effects in
// order, the movie round trip and the sound cues of the screens.
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>

#include "AppCalls.h"
#include "AppPictures.h"
#include "app/Drawing.h"
#include "app/FrameView.h"
#include "app/Pass.h"
#include "app/Screens.h"
#include "app/Sound.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "platform/Script.h"
#include "platform/recording/Recording.h"
#include "sim/Player.h"

namespace {

class Screens : public testing::Test {
protected:
    void SetUp() override
    {
        ResetRecordingPlatform();
        displayHandle = StartFramework("Velmora");
        RegisterDrawCallback(DrawFrame);
        UseAutopilotInPass(0);
        RegisterLogicCallback(GamePass);
        RegisterKeyDownCallback(OnKeyDown);
        RegisterActivateCallback(OnActivate);
        RegisterSuspendCallback(OnSuspend);
        SwitchDisplayMode(16, 0);
        standIns.Install();
        Enter(screenMainMenu, 0);
        chosenVehicle = 0;
        levelNumber = 1;
        movieActive = 0;
        gameLeft = 0;
        ClearRecording();
    }

    void TearDown() override
    {
        StandInPictures::Uninstall();
        ResetRecordingPlatform();
    }

    static void Enter(ScreenState state, int index)
    {
        screenState = state;
        menuIndex = index;
    }

    // The first pixel of the presented frame (16-bit modes).
    static uint16_t PresentedColour()
    {
        return static_cast<uint16_t>(recordedFrontBuffer[0] | (recordedFrontBuffer[1] << 8));
    }

    static bool DisplayPaletteIs(const Picture& picture)
    {
        return std::memcmp(recordedDisplayPalette, picture.palette, sizeof picture.palette) == 0;
    }

    StandInPictures standIns;
};

// Keys whose whole effect is on the screen values: no mode, palette, sound or quit.
struct KeyCase {
    const char* name;
    ScreenState state;
    int index;
    int movie;
    int scanCode;
    ScreenState expectedState;
    int expectedIndex;
};

// ctest lists a case by its name, not as a dump of its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTable : public Screens, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, MovesTheHighlightOrTheScreenOnly)
{
    const KeyCase& c = GetParam();
    Enter(c.state, c.index);
    movieActive = c.movie;
    DeliverKeyDown(c.scanCode);
    EXPECT_EQ(screenState, c.expectedState);
    EXPECT_EQ(menuIndex, c.expectedIndex);
    EXPECT_EQ(RecordedEffects(), Effects{});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    testing::Values(
        KeyCase{"StartupAnyKey", screenStartup, 0, 0, scanA, screenMainMenu, 0},
        KeyCase{"StartupEsc", screenStartup, 0, 0, scanEsc, screenMainMenu, 0},
        KeyCase{"MenuUpWraps", screenMainMenu, 0, 0, scanUp, screenMainMenu, 2},
        KeyCase{"MenuUp", screenMainMenu, 2, 0, scanUp, screenMainMenu, 1},
        KeyCase{"MenuDownWraps", screenMainMenu, 2, 0, scanDown, screenMainMenu, 0},
        KeyCase{"MenuDown", screenMainMenu, 0, 0, scanDown, screenMainMenu, 1},
        KeyCase{"MenuOtherKey", screenMainMenu, 1, 0, scanLeft, screenMainMenu, 1},
        KeyCase{"MenuEsc", screenMainMenu, 1, 0, scanEsc, screenExit, 0},
        KeyCase{"MenuEnterExit", screenMainMenu, 2, 0, scanEnter, screenExit, 0},
        KeyCase{"MenuWhileMovieEsc", screenMainMenu, 1, 1, scanEsc, screenMainMenu, 1},
        KeyCase{"MenuWhileMovieEnter", screenMainMenu, 0, 1, scanEnter, screenMainMenu, 0},
        KeyCase{"MenuWhileMovieDown", screenMainMenu, 0, 1, scanDown, screenMainMenu, 0},
        KeyCase{"VehicleLeftWraps", screenVehicleSelect, 0, 0, scanLeft, screenVehicleSelect, 3},
        KeyCase{"VehicleLeft", screenVehicleSelect, 2, 0, scanLeft, screenVehicleSelect, 1},
        KeyCase{"VehicleRightWraps", screenVehicleSelect, 3, 0, scanRight, screenVehicleSelect, 0},
        KeyCase{"VehicleRight", screenVehicleSelect, 1, 0, scanRight, screenVehicleSelect, 2},
        KeyCase{"VehicleUpIgnored", screenVehicleSelect, 2, 0, scanUp, screenVehicleSelect, 2},
        KeyCase{"MovieLaunchIgnoresKeys", screenMovieLaunch, 0, 1, scanEsc, screenMovieLaunch, 0},
        KeyCase{"RaceDrivingKey", screenRace, 0, 0, scanUp, screenRace, 0},
        KeyCase{"RaceEnter", screenRace, 0, 0, scanEnter, screenRace, 0},
        KeyCase{"UnusedStateIgnoresKeys", screenUnused4, 0, 0, scanEnter, screenUnused4, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The platform sends one key-down per press; the menu must not read the key table as well.
TEST_F(Screens, HoldingAKeyMovesTheHighlightOnce)
{
    QueueKeyDown(scanDown);
    RunRecordedPasses(10);
    EXPECT_EQ(IsKeyDown(scanDown), 1);
    EXPECT_EQ(menuIndex, 1);
    QueueKeyUp(scanDown);
    QueueKeyDown(scanDown);
    RunRecordedPasses(3);
    EXPECT_EQ(menuIndex, 2);
}

TEST_F(Screens, MenuEntryZeroOpensTheSelectionIn8BitsWithItsSources)
{
    DeliverKeyDown(scanEnter);
    EXPECT_EQ(RecordedEffects(),
              (Effects{"mode 8 full", "palette", "realize", "sound WAVE\\SELECT.WAV 2001"}));
    EXPECT_EQ(screenState, screenVehicleSelect);
    EXPECT_EQ(menuIndex, 0);
    EXPECT_TRUE(DisplayPaletteIs(standIns[pictureTexturesB]));
    EXPECT_EQ(backgroundPixels, standIns[pictureChoose].pixels);
    EXPECT_EQ(backgroundRowBytes, standIns[pictureChoose].rowBytes);
    EXPECT_EQ(textureSlots[0], standIns[pictureTexturesB].pixels);
}

TEST_F(Screens, EscOnTheSelectionReturnsToTheMenuIn16Bits)
{
    SwitchDisplayMode(8, 0);
    Enter(screenVehicleSelect, 3);
    ClearRecording();
    DeliverKeyDown(scanEsc);
    EXPECT_EQ(RecordedEffects(), (Effects{"mode 16 full", "loop"}));
    EXPECT_EQ(screenState, screenMainMenu);
    EXPECT_EQ(menuIndex, 0);
}

// The movie program is missing (the recording platform's default): the game waits windowed,
// drawing nothing and taking no keys, until the player activates its window again.
TEST_F(Screens, MovieEntryWaitsWindowedUntilThePlayerIsBack)
{
    Enter(screenMainMenu, 1);
    DeliverKeyDown(scanEnter);
    EXPECT_EQ(RecordedEffects(), (Effects{"mode 16 window", "stop"}));
    EXPECT_EQ(screenState, screenMovieLaunch);
    EXPECT_EQ(movieActive, 1);

    ClearRecording();
    RunRecordedPasses(1);
    EXPECT_EQ(RecordedEffects(), (Effects{"program MOVIE.EXE 5"}));
    EXPECT_EQ(screenState, screenMainMenu);
    EXPECT_EQ(menuIndex, 0);
    EXPECT_EQ(movieActive, 1);

    ClearRecording();
    int pass = RecordedPass();
    std::string script = std::to_string(pass) + " activate 0\n" + std::to_string(pass + 1) +
                         " down Esc\n" + std::to_string(pass + 2) + " activate 1\n";
    LoadScriptFromMemory(script.data(), static_cast<int>(script.size()), "movie script");
    RunRecordedPasses(2);
    EXPECT_EQ(RecordedEffects(), (Effects{"activate 0"}));
    EXPECT_EQ(screenState, screenMainMenu);   // Esc while away did nothing
    EXPECT_EQ(movieActive, 1);
    EXPECT_EQ(PresentedColour(), 0);   // nothing drawn into the window while away

    ClearRecording();
    RunRecordedPasses(1);
    EXPECT_EQ(RecordedEffects(), (Effects{"activate 1", "mode 16 full", "loop"}));
    EXPECT_EQ(movieActive, 0);
    EXPECT_EQ(RecordedWindowed(), 0);
    EXPECT_EQ(PresentedColour(), StandInColour(pictureMain1));
    DeliverKeyDown(scanEsc);
    EXPECT_EQ(screenState, screenExit);
}

TEST_F(Screens, WinnerShowsTwoPagesThenReturnsToTheMenu)
{
    Enter(screenWinner, 0);
    RunRecordedPasses(1);
    EXPECT_EQ(PresentedColour(), StandInColour(pictureWinner));

    DeliverKeyDown(scanA);
    EXPECT_EQ(RecordedEffects(), (Effects{"sound WAVE\\WINNER.WAV 1"}));
    EXPECT_EQ(screenState, screenWinner);
    EXPECT_EQ(menuIndex, 1);
    RunRecordedPasses(1);
    EXPECT_EQ(PresentedColour(), StandInColour(picturePreis));

    ClearRecording();
    DeliverKeyDown(scanA);
    EXPECT_EQ(RecordedEffects(), (Effects{"stop", "loop"}));
    EXPECT_EQ(screenState, screenMainMenu);
    EXPECT_EQ(menuIndex, 0);
}

TEST_F(Screens, ResultScreensReturnToASilentMenu)
{
    for (ScreenState state : {screenNotGood, screenLoser}) {
        Enter(state, 0);
        ClearRecording();
        DeliverKeyDown(scanEnter);
        EXPECT_EQ(RecordedEffects(), (Effects{"stop", "loop"})) << state;
        EXPECT_EQ(screenState, screenMainMenu) << state;
        EXPECT_EQ(menuIndex, 0) << state;
    }
}

TEST_F(Screens, NextLevelRaisesTheLevelAndStartsItsRaceIn8Bits)
{
    Enter(screenNextLevel, 0);
    levelNumber = 2;
    chosenVehicle = 2;
    player.vehicle = 0;
    player.segment = 40;
    DeliverKeyDown(scanA);
    // StartRace cuts the sound and plays the level loop itself; the key handler does it again.
    EXPECT_EQ(RecordedEffects(),
              (Effects{"mode 8 full", "palette", "realize", "stop", "loop", "stop", "loop"}));
    EXPECT_EQ(levelNumber, 3);
    EXPECT_EQ(screenState, screenRace);
    EXPECT_EQ(menuIndex, 0);
    ASSERT_NE(RecordedCurrentMode(), nullptr);
    EXPECT_EQ(RecordedCurrentMode()->bitsPerPixel, 8);
    EXPECT_EQ(RecordedWindowed(), 0);
    EXPECT_TRUE(DisplayPaletteIs(standIns[pictureTexturesB]));
    EXPECT_EQ(backgroundPixels, standIns[pictureBackground].pixels);
    EXPECT_EQ(textureSlots[0], standIns[pictureTexturesA].pixels);
    EXPECT_EQ(player.vehicle, 2);   // the race was started: the chosen vehicle, at the start piece
    EXPECT_EQ(player.segment, 2);
}

TEST_F(Screens, ANewGameAfterALostOneStartsAtLevelOne)
{
    Enter(screenLoser, 0);
    levelNumber = 4;
    DeliverKeyDown(scanEnter);   // back to the menu
    DeliverKeyDown(scanEnter);   // entry 0: the selection
    DeliverKeyDown(scanRight);
    DeliverKeyDown(scanRight);
    ClearRecording();
    DeliverKeyDown(scanEnter);
    // The selection already runs in 8 bits: no mode set before the race.
    EXPECT_EQ(RecordedEffects(), (Effects{"palette", "realize", "stop", "loop", "loop"}));
    EXPECT_EQ(screenState, screenRace);
    EXPECT_EQ(levelNumber, 1);
    EXPECT_EQ(chosenVehicle, 2);
    EXPECT_EQ(menuIndex, 0);
    EXPECT_EQ(backgroundPixels, standIns[pictureBackground].pixels);
    EXPECT_EQ(textureSlots[0], standIns[pictureTexturesA].pixels);
}

TEST_F(Screens, EscInTheRaceReturnsToTheMenuAndKeepsTheSound)
{
    SwitchDisplayMode(8, 0);
    Enter(screenRace, 0);
    ClearRecording();
    DeliverKeyDown(scanEsc);
    EXPECT_EQ(RecordedEffects(), (Effects{"mode 16 full"}));
    EXPECT_EQ(screenState, screenMainMenu);
    EXPECT_EQ(menuIndex, 0);
}

// Esc from a race, Enter on the menu and Enter on the selection within one pass start a race
// whose first frames show its own first step: nothing of the race before, whose last steps were
// close by, is blended into them.
TEST_F(Screens, ARaceStartBlendsNothingFromTheRaceBefore)
{
    DeliverKeyDown(scanEnter);   // the menu's first entry: the selection
    DeliverKeyDown(scanEnter);   // the race
    ASSERT_EQ(screenState, screenRace);
    StepScreen();
    player.position.z += 20;   // the race's last view, a little way on from the start
    NoteRaceView();
    DeliverKeyDown(scanEsc);
    DeliverKeyDown(scanEnter);
    DeliverKeyDown(scanEnter);
    ASSERT_EQ(screenState, screenRace);
    StepScreen();
    const View latest = FrameView(1.0f);
    for (float t : {0.0f, 0.5f}) {
        const View& frame = FrameView(t);
        EXPECT_EQ(frame.eye.x, latest.eye.x) << t;
        EXPECT_EQ(frame.eye.y, latest.eye.y) << t;
        EXPECT_EQ(frame.eye.z, latest.eye.z) << t;
    }
}

// The vehicle moves only in passes that draw a frame: with the game switched away no step of
// the race runs, and the first pass back runs one.
TEST_F(Screens, NoStepRunsWhileTheGameIsAway)
{
    SwitchDisplayMode(8, 0);
    Enter(screenRace, 0);
    player.speed = 10;
    player.segment = player.originSegment = 2;
    SwitchRecordedAway(1);
    ASSERT_EQ(RecordedActive(), 0);
    const PlayerState before = player;
    ClearRecording();
    RunRecordedPasses(5);
    EXPECT_EQ(player.position.x, before.position.x);
    EXPECT_EQ(player.position.z, before.position.z);
    EXPECT_EQ(player.segment, before.segment);
    EXPECT_EQ(SteppedScreen(), -1);
    SwitchRecordedAway(0);
    RunRecordedPasses(1);
    EXPECT_EQ(SteppedScreen(), screenRace);
}

// The farewell is synchronous: it has ended before the quit is requested.
TEST_F(Screens, ExitScreenPlaysTheFarewellToItsEndBeforeTheQuit)
{
    Enter(screenExit, 0);
    DeliverKeyDown(scanA);
    EXPECT_EQ(RecordedEffects(), (Effects{"stop", "sound WAVE\\EXIT.WAV 0", "quit"}));
    EXPECT_EQ(RecordedQuitRequested(), 1);
}

// Keys queued behind the one that leaves the game (forty in one pass) neither play the
// farewell again nor ask again to quit.
TEST_F(Screens, OnlyTheFirstKeyOnTheExitScreenPlaysTheFarewell)
{
    DeliverKeyDown(scanEsc);   // the menu's Esc: the exit screen
    ASSERT_EQ(screenState, screenExit);
    ClearRecording();
    for (int key = 0; key < 40; ++key) DeliverKeyDown(key % 2 == 0 ? scanA : scanEnter);
    EXPECT_EQ(RecordedEffects(), (Effects{"stop", "sound WAVE\\EXIT.WAV 0", "quit"}));
}

// Shift, Ctrl and Alt held on their own (for Alt+Enter, say) are no "any key" on the picture
// screens; the key pressed with them is.
TEST_F(Screens, AModifierAloneIsNoKeyOnThePictureScreens)
{
    const int modifiers[] = {29, 42, 54, 56};   // Ctrl, left Shift, right Shift, Alt
    const ScreenState pictureScreens[] = {screenStartup, screenNotGood,   screenLoser,
                                          screenWinner,  screenNextLevel, screenExit};
    for (ScreenState state : pictureScreens) {
        Enter(state, 0);
        ClearRecording();
        for (int modifier : modifiers) DeliverKeyDown(modifier);
        EXPECT_EQ(screenState, state) << state;
        EXPECT_EQ(menuIndex, 0) << state;
        EXPECT_EQ(RecordedEffects(), Effects{}) << state;
    }
    Enter(screenStartup, 0);
    DeliverKeyDown(scanA);
    EXPECT_EQ(screenState, screenMainMenu);
}

TEST_F(Screens, EveryLoopSlotOnlyStopsTheSound)
{
    for (int slot : {-1, 0, 4, menuLoopSlot, backgroundLoopCount}) PlayBackgroundLoop(slot);
    EXPECT_EQ(RecordedEffects(), (Effects{"loop", "loop", "loop", "loop", "loop"}));
}

}   // namespace
