// SPDX-License-Identifier: MIT
// One way for a test to start a race: as the game starts it from the vehicle selection screen,
// and as the first race of a run, with nothing of an earlier race or test carried over.
#pragma once

#include <cstdint>

// Puts the race's state back as at start-up (ResetRaceState), puts the cursor at the mouse's
// centre, chooses the vehicle (0..3) and the level (1..5), enters the race screen, starts the
// race and applies what the start reported, then seeds the random numbers with seed. The content
// (vehicle table, waypoint graphs, display mode, mouse centre) must be loaded already.
void StartTestRace(int level, int vehicle, uint32_t seed);
