// SPDX-License-Identifier: MIT
// The game's sound cues, by name. The race rules and the screens name a cue; the sound table
// (app/Sound.h) knows each cue's file and how it is played.
#pragma once

#include <cstdint>

// The eight sound files, relative to the working directory.
enum SoundCue : int32_t {
    cueNext,      // "WAVE\NEXT.WAV": a level won, more follow
    cueSelect,    // "WAVE\SELECT.WAV": the vehicle selection opens
    cueStartup,   // "WAVE\STARTUP.WAV": while the content loads
    cueSlow,      // "WAVE\SLOW.WAV": an opponent finished first
    cueDeath,     // "WAVE\DEATH.WAV": the player's vehicle destroyed
    cueWinner,    // "WAVE\WINNER.WAV": the second winner picture
    cueExit,      // "WAVE\EXIT.WAV": the farewell, played to its end
    cueCrash,     // "WAVE\CRASH.WAV": contact with an opponent or a wall
    cueCount,
};
