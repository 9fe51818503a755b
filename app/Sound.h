// SPDX-License-Identifier: MIT
// The game's sound cues: one sound at a time, on the platform's WAV playback.
#pragma once

#include <cstdint>

#include "core/SoundCue.h"

constexpr int backgroundLoopCount = 6;   // slot N - 1: level N; slot 5: the menu
constexpr int menuLoopSlot = 5;
// File names of the background loops; all empty, so a loop cue only stops the sound.
extern const char* backgroundLoops[backgroundLoopCount];

extern const char* const soundFiles[cueCount];
// How each cue is played (the platform's flags), as the race effects start it.
extern const uint32_t soundCueFlags[cueCount];

// Starts fileName with the platform's flags (soundAsync, soundLoop, soundNoWait; none plays
// synchronously). Starting a sound ends the one that was playing; a null name only ends it.
void PlaySound(const char* fileName, uint32_t flags);
// Ends the sound that is playing.
void StopSound();
// Plays the loop of the slot (0..5); an empty slot, as all are, only ends the current sound.
void PlayBackgroundLoop(int slot);
// Plays the cue's file with the cue's flags.
void PlayCue(SoundCue cue);
