// SPDX-License-Identifier: MIT
// What the levels ask of each vehicle: the autopilot races every level with every vehicle over
// seeds 1 to 5, as the game runs it (the autopilot's pass, the logic step, the race's step and
// its effects; no drawing), and the first opponent's finish is awaited after the player's. The
// margin is the first opponent's finishing time less the player's, in seconds (positive: the
// player won by it). The table is printed; the levels are laid out so that every vehicle wins
// every race on every seed (the choice of vehicle is a choice, not a trap), the best vehicle's
// mean margin falls from each level to the next both in seconds and as a share of its time (the
// later levels are the harder ones), every race takes about half a minute to a minute, and the
// opponents finish every race.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/ContentStartup.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "content/TrackTable.h"
#include "platform/recording/Recording.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "sim/RaceStep.h"
#include "sim/Random.h"
#include "tests/support/GeneratedData.h"

namespace {

constexpr int levelCount = 5;
constexpr int seedCount = 5;
constexpr double passesPerSecond = 30;
constexpr int passesPerSegment = 100;   // a piece is 640 units; even crawling at 6.4 a pass
constexpr double shortestRace = 20, longestRace = 75;   // seconds, the autopilot's times

struct RaceResult {
    bool finished;       // the player crossed the finish line (not destroyed, not stuck);
                         // a destroyed race counts with its last pass as the player's time
    int playerPasses;    // passes to the player's finish
    int firstOpponent;   // passes to the first opponent's finish; -1 if none finished
};

int EndSegment()
{
    for (int s = startSegment; s < trackTableSize; ++s)
        if (trackTable[s].type == endPieceType) return s;
    return trackTableSize;
}

RaceResult Race(int vehicle, int level, uint32_t seed)
{
    ResetRaceState();   // the passes after the last race may have left race effects behind
    chosenVehicle = vehicle;
    levelNumber = level;
    screenState = screenRace;
    menuIndex = 0;
    SeedRandom(seed);   // before the start, which places the opponents
    StartRace(level);
    ApplyRaceEffects();
    RaceResult result{false, 0, -1};
    const int passLimit = passesPerSegment * EndSegment();
    int pass = 0;
    while (screenState == screenRace && pass < passLimit) {
        AutopilotGameLogic();
        RaceStep();
        ApplyRaceEffects();
        ++pass;
        if (finishedCount > 0 && result.firstOpponent < 0) result.firstOpponent = pass;
    }
    result.playerPasses = pass;
    result.finished = screenState == screenNextLevel || screenState == screenWinner ||
                      screenState == screenLoser;
    while (result.firstOpponent < 0 && pass < passLimit) {
        for (int i = 0; i < opponentTotal; ++i) UpdateOpponent(i);
        ++pass;
        if (finishedCount > 0) result.firstOpponent = pass;
    }
    return result;
}

TEST(RaceMargins, EveryVehicleWinsEveryRaceTheBestMarginFallsByLevelAndRacesLastAboutAMinute)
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

    double bestMargin[levelCount + 1] = {}, bestShare[levelCount + 1] = {};   // by level, 1-based
    std::printf("level vehicle  time s  margin s  margin %%   worst s finished  (seeds 1..%d)\n",
                seedCount);
    for (int level = 1; level <= levelCount; ++level)
        for (int vehicle = 0; vehicle < vehicleCount; ++vehicle) {
            double time = 0, margin = 0, worst = 1e9;
            int finished = 0;
            for (uint32_t seed = 1; seed <= seedCount; ++seed) {
                const RaceResult r = Race(vehicle, level, seed);
                finished += r.finished;
                EXPECT_GE(r.firstOpponent, 0) << "vehicle " << vehicle << " level " << level
                                              << " seed " << seed << ": no opponent finished";
                const double m = (r.firstOpponent - r.playerPasses) / passesPerSecond;
                EXPECT_TRUE(r.finished && m > 0) << "vehicle " << vehicle << " level " << level
                                                 << " seed " << seed << ": margin " << m << " s";
                time += r.playerPasses / passesPerSecond;
                margin += m;
                worst = std::min(worst, m);
            }
            time /= seedCount;
            margin /= seedCount;
            std::printf("%5d %7d %7.1f %9.2f %8.0f%% %9.2f %8d\n", level, vehicle, time, margin,
                        100 * margin / time, worst, finished);
            if (margin > bestMargin[level]) {
                bestMargin[level] = margin;
                bestShare[level] = margin / time;
            }
            EXPECT_GE(time, shortestRace) << "level " << level;
            EXPECT_LE(time, longestRace) << "level " << level;
        }
    for (int level = 2; level <= levelCount; ++level) {
        EXPECT_LT(bestMargin[level], bestMargin[level - 1]) << "level " << level << " in seconds";
        EXPECT_LT(bestShare[level], bestShare[level - 1]) << "level " << level << " as a share";
    }
    std::filesystem::current_path(previous);
    FreeContent();
}

}   // namespace
