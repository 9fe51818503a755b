// SPDX-License-Identifier: MIT
// A race started for a test (see RaceStart.h).
#include "tests/support/RaceStart.h"

#include "app/Screens.h"
#include "platform/Platform.h"
#include "sim/Mouse.h"
#include "sim/Race.h"
#include "sim/Random.h"

void StartTestRace(int level, int vehicle, uint32_t seed)
{
    ResetRaceState();
    SetCursorPosition(mouseState.centreX, mouseState.centreY);
    chosenVehicle = vehicle;
    levelNumber = level;
    screenState = screenRace;
    menuIndex = 0;
    StartRace(level);
    ApplyRaceEffects();
    SeedRandom(seed);
}
