// SPDX-License-Identifier: MIT
// Where the player stands in the race: the race clock, the player's place among the seven
// racers, and the race time as the player reads it.
#pragma once

#include <cstdint>

constexpr int racerCount = 7;         // the player and the six opponents
constexpr int passesPerSecond = 30;   // the race clock's rate: the designed pace of passes

// The race clock: the game's steps since the race started. Only steps count, so the clock is
// exact and the same on every machine, paused or not.
struct RaceClock {
    int32_t passes;
};
extern RaceClock raceClock;

// A new race: the clock at 0.
void ResetRaceClock();
// One step of the race has run.
void AdvanceRaceClock();

// The player's place, 1 to 7: opponents that have finished are ahead by their places; of the
// racers still on the track, one on a later segment is ahead, and on the same segment one
// farther along the segment's direction to the next (a tie keeps the player ahead).
int PlayerPlace();

// passes as minutes, seconds and hundredths, "mm:ss.cc" (at most 99:59.99), truncated toward
// zero; a negative number of passes reads "--:--.--". out holds at least raceTimeTextSize.
constexpr int raceTimeTextSize = 9;
void FormatRaceTime(int32_t passes, char* out);
