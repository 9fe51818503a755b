// SPDX-License-Identifier: MIT
// The autopilot's cost: BM_PlanAutopilotLine plans the line of the longest level (once per
// race); BM_AutopilotPass is one pass of driving in the middle of that race (every pass), to
// be set against the race frame's milliseconds. Run from the data folder (build/data).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "app/DrivingInput.h"
#include "app/Screens.h"
#include "autopilot/Autopilot.h"
#include "content/Waypoints.h"
#include "sim/Driving.h"
#include "sim/Mouse.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Race.h"

namespace {

constexpr int longestLevel = 5;
constexpr int passesIntoTheRace = 300;

// The longest level started with the fastest vehicle; false without the generated data.
bool StartLongestLevel()
{
    if (chdir(VELMORA_DATA_DIR) != 0 || LoadWaypointGraphs() != 0) return false;
    FillVehicleTable();
    mouseState.centreX = 320;
    mouseState.centreY = 240;
    ResetRaceState();
    chosenVehicle = vehicleCount - 1;
    levelNumber = longestLevel;
    screenState = screenRace;
    StartRace(longestLevel);
    return true;
}

void BM_PlanAutopilotLine(benchmark::State& state)
{
    if (!StartLongestLevel()) {
        state.SkipWithError("no generated data");
        return;
    }
    for (auto _ : state) {
        PlanAutopilotLine();
        benchmark::DoNotOptimize(autopilotPointCount);
    }
}
BENCHMARK(BM_PlanAutopilotLine)->Unit(benchmark::kMillisecond);

void BM_AutopilotPass(benchmark::State& state)
{
    if (!StartLongestLevel()) {
        state.SkipWithError("no generated data");
        return;
    }
    for (int pass = 0; pass < passesIntoTheRace && screenState == screenRace; ++pass) {
        DriveAutopilot();
        ApplyDrivingKeys(ReadDrivingCommand());
        UpdatePlayer();
        for (int i = 0; i < opponentTotal; ++i) UpdateOpponent(i);
    }
    const PlayerState atThatPass = player;
    for (auto _ : state) {
        DriveAutopilot();
        TakeMouseMotion();   // takes the motion back off the cursor
        player = atThatPass;
    }
}
BENCHMARK(BM_AutopilotPass)->Unit(benchmark::kMicrosecond);

}   // namespace
