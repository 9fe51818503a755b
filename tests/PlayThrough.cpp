// SPDX-License-Identifier: MIT
// Play-through: the autopilot races every level with every vehicle on the generated data, for
// several seeds of the game's random numbers, with the game's own logic step and simulation.
// Every race must reach the finish line; across vehicles and seeds every level must be won at
// least once. The results are printed as a table.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/MouseSetup.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "autopilot/Autopilot.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "content/Waypoints.h"
#include "platform/recording/Recording.h"
#include "sim/Driving.h"
#include "sim/Mouse.h"
#include "sim/Navigation.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "sim/RaceRules.h"
#include "sim/RaceStep.h"
#include "sim/Random.h"
#include "tests/support/GeneratedData.h"
#include "tests/support/RaceStart.h"

namespace {

constexpr int levelCount = 5;
constexpr uint32_t seeds[] = {1, 2, 3, 4};
constexpr int passesPerSegment = 100;   // a piece is 640 units; even crawling at 6.4 a pass

struct RaceResult {
    ScreenState end;   // Race when the pass limit ran out
    int passes;
    double health;
};

bool Finished(ScreenState end)
{
    return end == screenNextLevel || end == screenWinner || end == screenNotGood;
}
bool Won(ScreenState end) { return end == screenNextLevel || end == screenWinner; }

const char* EndName(ScreenState end)
{
    switch (end) {
        case screenNextLevel: return "next level";
        case screenWinner: return "winner";
        case screenNotGood: return "not first";
        case screenLoser: return "destroyed";
        case screenRace: return "still racing";
        default: return "other";
    }
}

// The simulation half of a race frame, in the frame's order: the game's step (the player, then
// the opponents), the effects it reported; the frame reads the mouse while it draws, which puts
// the cursor back to the centre.
void RaceSimulationStep()
{
    RaceStep();
    ApplyRaceEffects();
    CollectMouseMotion();
}

// One race as the game runs it with VELMORA_AUTOPILOT=1: per pass the logic step with the
// autopilot ahead of it, then the frame's simulation, until the race ends.
RaceResult RunRace(int level, int vehicle, uint32_t seed)
{
    // Each race starts as the first one after start-up does: nothing of an earlier race or test,
    // such as the direction of the last move or mouse motion not yet read, carries over.
    StartTestRace(level, vehicle, seed);
    ClearRecording();
    const int passLimit = passesPerSegment * FindEndSegment();
    int passes = 0;
    while (screenState == screenRace && passes < passLimit) {
        AutopilotGameLogic();
        RaceSimulationStep();
        ++passes;
    }
    return {screenState, passes, player.health};
}

class PlayThrough : public testing::Test {
protected:
    // The content the simulation reads, loaded once: the vehicles and the waypoint graphs from
    // the generated data folder, a display mode for the race's endings, the mouse at its centre.
    static void SetUpTestSuite()
    {
        if (!HaveGeneratedData()) return;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(GeneratedDataFolder());
        ResetRecordingPlatform();
        displayHandle = StartFramework("Velmora");
        SwitchDisplayMode(pictureBits, displayFullScreen);
        mouseState = {screenWidth / 2, screenHeight / 2, 0, 0};
        FillVehicleTable();
        contentLoaded = LoadWaypointGraphs() == 0;
        SetUpMouse();
    }
    static void TearDownTestSuite()
    {
        if (!previous.empty()) std::filesystem::current_path(previous);
    }
    void SetUp() override
    {
        if (!contentLoaded) GTEST_SKIP() << NoGeneratedData();
    }
    static inline std::filesystem::path previous;
    static inline bool contentLoaded = false;
};

TEST_F(PlayThrough, EveryLevelIsFinishedWithEveryVehicleAndWonWithSome)
{
    std::printf("%5s %7s %5s %8s %4s %6s %6s  %s\n", "level", "vehicle", "seed", "finished", "won",
                "passes", "health", "end");
    for (int level = 1; level <= levelCount; ++level) {
        int wins = 0;
        for (int vehicle = 0; vehicle < vehicleCount; ++vehicle) {
            for (uint32_t seed : seeds) {
                const RaceResult result = RunRace(level, vehicle, seed);
                std::printf("%5d %7d %5u %8s %4s %6d %6.1f  %s\n", level, vehicle, seed,
                            Finished(result.end) ? "yes" : "no", Won(result.end) ? "yes" : "no",
                            result.passes, result.health, EndName(result.end));
                EXPECT_TRUE(Finished(result.end))
                    << "level " << level << ", vehicle " << vehicle << ", seed " << seed << ": "
                    << EndName(result.end) << " after " << result.passes << " passes";
                wins += Won(result.end) ? 1 : 0;
            }
        }
        EXPECT_GT(wins, 0) << "level " << level << " was never won";
    }
}

// The planned line of every level runs from the start piece's centre to beyond the finish line
// on the end piece, in steps of at most a diagonal cell, through the pieces in their order, and
// the vehicle's square at the cruise height touches no wall anywhere on it.
TEST_F(PlayThrough, EveryLineRunsOffTheWallsFromTheStartToBeyondTheFinish)
{
    constexpr double cruiseEye = 40, half = 20, longestStep = 60;
    for (int level = 1; level <= levelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        player = PlayerState{};
        chosenVehicle = 0;
        StartRace(level);
        PlanAutopilotLine();
        ASSERT_GT(autopilotPointCount, 1);
        const AutopilotPoint& first = autopilotLine[0];
        const AutopilotPoint& last = autopilotLine[autopilotPointCount - 1];
        EXPECT_EQ(first.segment, startSegment);
        const TrackSegment& start = trackTable[startSegment];
        EXPECT_LT(std::hypot(first.x - start.x, first.z - start.z), 40);
        EXPECT_EQ(last.segment, FindEndSegment());
        EXPECT_GT(last.z, trackTable[FindEndSegment()].z);
        for (int k = 0; k < autopilotPointCount; ++k) {
            const AutopilotPoint& point = autopilotLine[k];
            if (k > 0) {
                const AutopilotPoint& previous = autopilotLine[k - 1];
                EXPECT_LE(std::hypot(point.x - previous.x, point.z - previous.z), longestStep) << k;
                EXPECT_GE(point.segment, previous.segment) << k;
                EXPECT_LE(point.segment, previous.segment + 1) << k;
            }
            player.segment = point.segment;   // IsBlocked tests against the player's piece
            const double x = point.x - trackTable[point.segment].x;
            const double z = point.z - trackTable[point.segment].z;
            const bool touches = IsBlocked(x + half, z - half, cruiseEye) ||
                                 IsBlocked(x + half, z + half, cruiseEye) ||
                                 IsBlocked(x - half, z + half, cruiseEye) ||
                                 IsBlocked(x - half, z - half, cruiseEye);
            EXPECT_FALSE(touches) << "point " << k << " at " << point.x << ", " << point.z;
        }
    }
}

// The autopilot reads the race and answers only through the keys and the mouse: its pass
// leaves every record of the simulation as it was.
TEST_F(PlayThrough, TheAutopilotTouchesNothingButTheKeysAndTheMouse)
{
    chosenVehicle = 2;
    levelNumber = 3;
    screenState = screenRace;
    StartRace(levelNumber);
    SeedRandom(7);
    for (int pass = 0; pass < 150; ++pass) {
        AutopilotGameLogic();
        RaceSimulationStep();
    }
    ASSERT_EQ(screenState, screenRace);
    const PlayerState playerBefore = player;
    Opponent opponentsBefore[opponentTotal];
    std::memcpy(opponentsBefore, opponents, sizeof opponents);
    int32_t cursorX = 0, cursorY = 0;
    ASSERT_EQ(GetCursorPosition(&cursorX, &cursorY), 1);
    ASSERT_EQ(cursorX, mouseState.centreX);

    RunAutopilotPass();

    EXPECT_EQ(std::memcmp(&playerBefore, &player, sizeof player), 0);
    EXPECT_EQ(std::memcmp(opponentsBefore, opponents, sizeof opponents), 0);
    EXPECT_EQ(screenState, screenRace);
    // Well under way on a planned line, at the cruise height, which the keys then hold.
    EXPECT_GT(autopilotPointCount, 0);
    EXPECT_GT(player.speed, 10);
    EXPECT_NEAR(player.position.y + eyeHeightOffset, 40, 1.5);
    EXPECT_FALSE(IsKeyDown(scanD) || IsKeyDown(scanC));
}

// The same seed and the same input give the same race, pass for pass.
TEST_F(PlayThrough, TheSameSeedGivesTheSameRace)
{
    const RaceResult first = RunRace(2, 3, 11);
    const PlayerState playerAfterFirst = player;
    const RaceResult second = RunRace(2, 3, 11);
    EXPECT_EQ(first.end, second.end);
    EXPECT_EQ(first.passes, second.passes);
    EXPECT_EQ(first.health, second.health);
    EXPECT_EQ(std::memcmp(&playerAfterFirst, &player, sizeof player), 0);
}

// Leaving the race lets go of every key: the next screen reads none of them as held.
TEST_F(PlayThrough, OffTheRaceTheAutopilotHoldsNoKey)
{
    chosenVehicle = 0;
    levelNumber = 1;
    screenState = screenRace;
    StartRace(levelNumber);
    AutopilotGameLogic();
    ASSERT_TRUE(IsKeyDown(scanUp));
    screenState = screenMainMenu;
    RunAutopilotPass();
    for (int scanCode = 0; scanCode < scanCodeCount; ++scanCode) {
        EXPECT_EQ(IsKeyDown(scanCode), 0) << scanCode;
    }
}

// With the game's key handler and the autopilot's logic step on the platform's loop: the
// next-level screen and the first winner picture are taken with Enter after the pause; the
// prize picture is left alone.
TEST_F(PlayThrough, TheAutopilotTakesTheNextLevelAndTheFirstWinnerPicture)
{
    RegisterKeyDownCallback(OnKeyDown);
    RegisterLogicCallback(AutopilotGameLogic);
    screenState = screenNextLevel;
    menuIndex = 0;
    levelNumber = 1;
    RunRecordedPasses(autopilotScreenPause);
    EXPECT_EQ(screenState, screenNextLevel);
    RunRecordedPasses(1);
    EXPECT_EQ(screenState, screenRace);
    EXPECT_EQ(levelNumber, 2);

    screenState = screenWinner;
    menuIndex = 0;
    RunRecordedPasses(autopilotScreenPause + 1);
    EXPECT_EQ(screenState, screenWinner);
    EXPECT_EQ(menuIndex, 1);
    RunRecordedPasses(3 * autopilotScreenPause);
    EXPECT_EQ(screenState, screenWinner);
    EXPECT_EQ(menuIndex, 1);
    RegisterKeyDownCallback(nullptr);
    RegisterLogicCallback(nullptr);
}

}   // namespace
