// SPDX-License-Identifier: MIT
// Race start, the race events after every move of the player, and the race's end.
#pragma once

#include <cstdint>

#include "core/Math.h"

// Opponents that have reached the finish line in the current race.
extern int32_t finishedCount;

// The race the menus set up: the vehicle chosen on the selection screen (0..3), copied into
// the player's vehicle at each race start, and the level being raced (1..5), set to 1 for a new
// game and raised by one at each next-level screen. The finish judges the last level by it.
extern int32_t chosenVehicle;
extern int32_t levelNumber;
constexpr int lastLevel = 5;

// Puts the race's state back as the program starts with it: the player at rest on the start
// piece with every field zero (also the forward of the last move), no opponent finished, the draw
// list empty, no mouse motion pending, no race effect waiting. The race's tables that StartRace
// rewrites (the track, the opponents) and the menus' choices are left alone. Start-up uses it,
// and so do tests and benchmarks before a race that must run as the first one of a run.
void ResetRaceState();
// Resets the player and the race, loads the level and reports the level's sound loop.
void StartRace(int levelNumber);
// The track of the level (content's ReadLevelMap), with the player's health refilled before it
// and the opponents lined up after it. Returns ReadLevelMap's result.
int LoadLevelMap(int levelNumber);
// direction and distance are the move just made, which a contact takes back.
void CheckRaceEvents(const Vec3& direction, double distance);
