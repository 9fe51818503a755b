// The game's sound cues: one sound at a time, on the platform's WAV playback.
#pragma once

#include <cstdint>

constexpr int backgroundLoopCount = 6;   // slot N - 1: level N; slot 5: the menu
constexpr int menuLoopSlot = 5;
// File names of the background loops; all empty, so a loop cue only stops the sound.
extern const char* backgroundLoops[backgroundLoopCount];

// The eight sound files, relative to the working directory.
enum SoundCue {
    cueNext,       // "WAVE\NEXT.WAV": a level won, more follow
    cueSelect,     // "WAVE\SELECT.WAV": the vehicle selection opens
    cueStartup,    // "WAVE\STARTUP.WAV": while the content loads
    cueSlow,       // "WAVE\SLOW.WAV": an opponent finished first
    cueDeath,      // "WAVE\DEATH.WAV": the player's vehicle destroyed
    cueWinner,     // "WAVE\WINNER.WAV": the second winner picture
    cueExit,       // "WAVE\EXIT.WAV": the farewell, played to its end
    cueCrash,      // "WAVE\CRASH.WAV": contact with an opponent or a wall
    cueCount,
};
extern const char* const soundFiles[cueCount];

// Starts fileName with the platform's flags (soundAsync, soundLoop, soundNoWait; none plays
// synchronously). Starting a sound ends the one that was playing; a null name only ends it.
void PlaySound(const char* fileName, uint32_t flags);
// Ends the sound that is playing.
void StopSound();
// Plays the loop of the slot (0..5); an empty slot, as all are, only ends the current sound.
void PlayBackgroundLoop(int slot);
