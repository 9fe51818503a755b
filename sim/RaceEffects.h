// SPDX-License-Identifier: MIT
// What the race asks of the screen, the display and the sound. The race rules change none of
// them themselves: each step that would (a result screen, the switch to the result screens'
// mode, a sound) becomes an entry of this list, in the order it happened, and the game applies
// the entries in that order once the step is done. The order matters: several events can fire
// in one pass, and a later one may stop the sound an earlier one started (a vehicle destroyed
// while crossing the finish line first ends on the next-level screen, the death sound cut).
#pragma once

#include <cstdint>

#include "core/SoundCue.h"
#include "sim/Opponents.h"

enum RaceEffectKind : int32_t {
    effectResultMode,   // the display to the result screens' mode: 16 bits, full screen
    effectEndRace,      // value: the RaceEnd; its result screen shows, at its first page
    effectStopSound,    // the sound that plays ends
    effectPlayCue,      // value: the SoundCue to start
    effectPlayLoop,     // value: the background loop slot to start (0..5)
};

// How a race ended, as the result screens show it.
enum RaceEnd : int32_t {
    raceDestroyed,   // the player's vehicle was destroyed
    raceBeaten,      // the player crossed the finish after an opponent
    raceLevelWon,    // the player crossed first and more levels follow
    raceGameWon,     // the player crossed first on the last level
};

struct RaceEffect {
    RaceEffectKind kind;
    int32_t value;   // by kind, as above; 0 where the kind has none
};

// The most one pass can report: every race-event check (the player's move and one push by each
// opponent) can report a destruction (3 entries), a finish (4), a contact with every opponent
// and a wall crash; a race start reports 2.
constexpr int raceEventChecksPerPass = 1 + opponentTotal;
constexpr int maxEffectsPerCheck = 3 + 4 + opponentTotal + 1;
constexpr int raceEffectCapacity = raceEventChecksPerPass * maxEffectsPerCheck + 2;

// The entries not yet applied: raceEffects[0 .. raceEffectCount), oldest first.
extern RaceEffect raceEffects[raceEffectCapacity];
extern int32_t raceEffectCount;

// Appends an entry. The capacity holds every entry one pass can make; should the list be full
// all the same, the entry is dropped rather than written past the table.
void AddRaceEffect(RaceEffectKind kind, int32_t value = 0);
// Empties the list: the game does so after applying it.
void ClearRaceEffects();
