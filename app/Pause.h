// SPDX-License-Identifier: MIT
// The race's pause: P (or the Pause key, or the key_pause of the settings) freezes the race and
// the same key lets it go on. While paused no pass of the game runs: no driving, no step, no
// clock; the sound is held, the cursor shown and the pointer free. The platform's passes go on
// (scripts, recordings and the pass limit count them), but only the game's passes are traced.
#pragma once

#include <cstdint>

extern int32_t racePaused;     // 1 while the race is paused
extern int32_t pausedPasses;   // passes of the platform that ran paused since start-up

// Whether a key pauses the race (and lets it go on).
bool IsPauseKey(int scanCode);

// Pauses a running race, or lets a paused one go on: the sound goes on where it was, the cursor
// is hidden again and put back to the centre, so that the motion made while paused is lost and
// the vehicle does not jerk.
void TogglePause();

// The race is left while paused (Esc): the pause ends, the sound goes on as it does when a race
// is left, and the cursor is hidden again as the game keeps it.
void EndPause();

// A pass of the platform's main loop: counted when the race is paused.
void NotePausedPass();

// The number of the game's pass for a pass of the platform, or -1 for a pass that ran paused.
// Call it at the end of the pass.
int32_t GamePassNumber(int32_t platformPass);
