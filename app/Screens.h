// SPDX-License-Identifier: MIT
// The screen state machine: which screen shows, the menu values, and the key handling that
// moves between screens.
#pragma once

#include <cstdint>

#include "sim/Race.h"   // chosenVehicle and levelNumber, which the screens set

struct Event;

enum ScreenState : int32_t {
    screenStartup = 0,
    screenMovieLaunch = 1,
    screenMainMenu = 2,
    screenVehicleSelect = 3,
    screenUnused4 = 4,   // no transition enters it
    screenNotGood = 5,
    screenWinner = 6,
    screenNextLevel = 7,
    screenLoser = 8,
    screenExit = 9,
    screenRace = 10,
};

extern ScreenState screenState;
extern int32_t menuIndex;     // highlighted entry (menu 0..2, vehicle 0..3), winner page 0..1
extern int32_t movieActive;   // 1 from choosing the movie until the player is back
extern int32_t gameLeft;      // 1 once a key has ended the exit screen; entering a screen clears it

constexpr int menuEntryCount = 3;   // 0 start, 1 movie, 2 exit

void OnKeyDown(const Event* event);
void GameLogic();
void OnActivate(int active);
// Applies the race effects reported since the last call, in order: the result screen (at its
// first page), the result screens' display mode, the sounds; then empties the list.
void ApplyRaceEffects();
