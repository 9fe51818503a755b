// SPDX-License-Identifier: MIT
// The race clock, best times, ghost and race display in the game's pass (see RaceRecords.h).
#include "app/RaceRecords.h"

#include <cstdio>

#include "app/BestTimes.h"
#include "app/Ghost.h"
#include "app/Pause.h"
#include "app/Screens.h"
#include "platform/Features.h"
#include "sim/Player.h"
#include "sim/RaceStanding.h"

namespace {

// Keeps the race clock, best times and ghost in step with the race, and builds the display text
// from them. A race start resets the clock and readies the ghost; each step then advances the
// clock, records a pose and, on a win, offers the time with the driven path. Wins and losses are
// read from screenState, so the step's effects must be applied first.
HudView hudView = {};

void SetLine(int line, const char* label, const char* value)
{
    std::snprintf(hudView.lines[line], hudLineSize, "%s %s", label, value);
}

bool RaceWon() { return screenState == screenNextLevel || screenState == screenWinner; }
bool GameOver()
{
    return screenState == screenWinner || screenState == screenLoser ||
           screenState == screenNotGood;
}

}   // namespace

void StartRaceRecords()
{
    if (gameFeatures.ghost != 0 && !KeepingBestTimes()) {
        std::fprintf(stderr,
                     "velmora: ghost = yes needs best times kept (best_times = yes or hud = race); "
                     "no ghost\n");
    }
    LoadBestTimes();
    AllocateGhostPaths();
}

void StopRaceRecords()
{
    EndGameTimes();
    FreeGhostPaths();
}

void BeginRaceRecords()
{
    racePaused = 0;
    ResetRaceClock();
    // Level 2 and up skip this, so the game begun at level 1 goes on across its levels.
    if (levelNumber == 1) BeginGameTimes(chosenVehicle);
    BeginGhostRace(levelNumber, chosenVehicle);
}

void NoteRaceStepRecords()
{
    AdvanceRaceClock();
    RecordGhostPose();
    if (RaceWon()) {
        const bool newBest = OfferWinningTime(levelNumber, player.vehicle, raceClock.passes,
                                              DrivenGhostPath());
        NoteGameTime(levelNumber, raceClock.passes, newBest);
    }
    // screenWinner passes both checks, so the final level's time is noted before the game's times
    // are ended.
    if (GameOver()) EndGameTimes();
}

void LeaveRaceRecords() { EndGameTimes(); }

void AddRaceExtrasToView(View* view) { AddGhostToView(raceClock.passes, view); }

const HudView& RaceHudView()
{
    // Set ahead of the early return, so a pause reaches the caller even when the race display is
    // off and lineCount stays 0.
    hudView.paused = racePaused;
    hudView.lineCount = 0;
    if (gameFeatures.raceHud == 0) return hudView;
    char number[12];   // a level number or a place, "7/7"
    std::snprintf(number, sizeof number, "%d", static_cast<int>(levelNumber));
    SetLine(0, "LEVEL", number);
    std::snprintf(number, sizeof number, "%d/%d", PlayerPlace(), racerCount);
    SetLine(1, "PLACE", number);
    char time[raceTimeTextSize];
    FormatRaceTime(raceClock.passes, time);
    SetLine(2, "TIME ", time);
    FormatRaceTime(BestTime(levelNumber, player.vehicle), time);
    SetLine(3, "BEST ", time);
    hudView.lineCount = 4;
    return hudView;
}
