// SPDX-License-Identifier: MIT
// The race's pause on the recording platform: while paused no pass of the game runs (the race's
// records stand still, the clock too), the sound is held and the cursor shown; going on lets the
// sound go on, drops the mouse motion made meanwhile and puts the cursor back; Esc leaves the
// race and ends the pause. Only the game's passes are numbered for the trace.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/DisplayMode.h"
#include "app/Drawing.h"
#include "app/Pass.h"
#include "app/Pause.h"
#include "app/Screens.h"
#include "platform/Features.h"
#include "platform/recording/Recording.h"
#include "render/RaceFrame.h"
#include "sim/Mouse.h"
#include "sim/Opponents.h"
#include "sim/Driving.h"
#include "sim/Player.h"
#include "sim/RaceStanding.h"

namespace {

std::vector<int32_t> gamePasses;

void NoteGamePass(int32_t pass) { gamePasses.push_back(GamePassNumber(pass)); }

// The last "sound held" (1) or "sound goes on" (0), or -1 when the sound was never paused.
int LastSoundPause()
{
    int last = -1;
    for (int i = 0; i < recordedCallCount; ++i)
        if (recordedCalls[i].kind == recordedPauseSound) last = recordedCalls[i].ints[0];
    return last;
}

// The race's state a step changes, as bytes.
struct RaceSnapshot {
    PlayerState racer;
    Opponent others[opponentTotal];
    int32_t clock;

    static RaceSnapshot Take()
    {
        RaceSnapshot s;
        std::memset(&s, 0, sizeof s);
        s.racer = player;
        std::memcpy(s.others, opponents, sizeof s.others);
        s.clock = raceClock.passes;
        return s;
    }
    bool operator==(const RaceSnapshot& other) const
    {
        return std::memcmp(&racer, &other.racer, sizeof racer) == 0 &&
               std::memcmp(others, other.others, sizeof others) == 0 && clock == other.clock;
    }
};

class Pause : public testing::Test {
protected:
    void SetUp() override
    {
        ResetRecordingPlatform();
        displayHandle = StartFramework("Velmora");
        RegisterLogicCallback(GamePass);
        RegisterDrawCallback(DrawFrame);
        RegisterKeyDownCallback(OnKeyDown);
        RegisterPassEndCallback(NoteGamePass);
        gamePasses.clear();
        pausedPasses = 0;
        racePaused = 0;
        FillVehicleTable();
        AllocateWorkBuffers();
        SwitchDisplayMode(indexedBits, displayFullScreen);
        mouseState = {screenWidth / 2, screenHeight / 2, 0, 0};
        SetRecordedCursor(mouseState.centreX, mouseState.centreY);
        ShowCursor(0);   // as the game's start-up leaves it
        player = PlayerState{};
        screenState = screenVehicleSelect;
        menuIndex = 0;
        testing::internal::CaptureStdout();   // no level files here: the race runs on guards
        DeliverKeyDown(scanEnter);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(screenState, screenRace);
        SetRecordedKey(scanUp, 1);
        RunRecordedPasses(10);
        ClearRecording();
    }

    void TearDown() override
    {
        FreeWorkBuffers();
        racePaused = 0;
        ResetRecordingPlatform();
    }

    static void Press(int scanCode)
    {
        QueueKeyDown(scanCode);
        QueueKeyUp(scanCode);
        RunRecordedPasses(1);
    }
};

TEST_F(Pause, NoPassOfTheGameRunsTheSoundIsHeldAndTheCursorShown)
{
    const RaceSnapshot before = RaceSnapshot::Take();
    EXPECT_EQ(before.clock, 10);
    Press(scanP);
    EXPECT_EQ(racePaused, 1);
    EXPECT_EQ(LastSoundPause(), 1);
    EXPECT_GE(RecordedCursorShowCount(), 0) << "the cursor shows";
    SetRecordedKey(scanLeft, 1);   // keys held while paused do nothing
    RunRecordedPasses(300);
    EXPECT_TRUE(RaceSnapshot::Take() == before);
    EXPECT_EQ(screenState, screenRace);
    SetRecordedKey(scanLeft, 0);
}

TEST_F(Pause, GoingOnLetsTheSoundGoOnAndDropsTheMouseMotionMadeWhilePaused)
{
    const double heading = player.heading;
    Press(scanP);
    SetRecordedCursor(mouseState.centreX + 90, mouseState.centreY - 35);   // the hand on the mouse
    RunRecordedPasses(20);
    Press(scanP);
    EXPECT_EQ(racePaused, 0);
    EXPECT_EQ(LastSoundPause(), 0);
    EXPECT_EQ(RecordedCursorShowCount(), -1) << "hidden again";
    EXPECT_EQ(raceClock.passes, 11) << "the pass that goes on is a pass of the game";
    EXPECT_EQ(player.heading, heading) << "the vehicle does not jerk";
    EXPECT_EQ(player.pitch, 0.0);
}

TEST_F(Pause, EscLeavesThePausedRaceAndEndsThePause)
{
    Press(scanP);
    RunRecordedPasses(5);
    Press(scanEsc);
    EXPECT_EQ(screenState, screenMainMenu);
    EXPECT_EQ(racePaused, 0);
    EXPECT_EQ(LastSoundPause(), 0) << "the sound goes on, as when a race is left";
    EXPECT_EQ(RecordedCursorShowCount(), -1);
}

// The platform counts every pass (scripts, recordings and the pass limit use its numbers); the
// trace numbers only the game's.
TEST_F(Pause, OnlyTheGamesPassesAreNumbered)
{
    gamePasses.clear();
    Press(scanP);
    RunRecordedPasses(4);
    Press(scanP);
    RunRecordedPasses(2);
    const std::vector<int32_t> expected = {-1, -1, -1, -1, -1, 10, 11, 12};
    EXPECT_EQ(gamePasses, expected);
    EXPECT_EQ(pausedPasses, 5);
}

TEST_F(Pause, ThePauseKeyDoesNothingOutsideARace)
{
    Press(scanEsc);
    ASSERT_EQ(screenState, screenMainMenu);
    ClearRecording();
    Press(scanP);
    EXPECT_EQ(racePaused, 0);
    EXPECT_EQ(LastSoundPause(), -1);
}

}   // namespace
