// The game's sound cues: one sound at a time, on the platform's WAV playback.
#pragma once

#include <cstdint>

constexpr int backgroundLoopCount = 6;   // slot N - 1: level N; slot 5: the menu
constexpr int menuLoopSlot = 5;
// File names of the background loops; all empty, so a loop cue only stops the sound.
extern const char* backgroundLoops[backgroundLoopCount];

void PlaySound(const char* fileName, uint32_t flags);
void StopSound();
void PlayBackgroundLoop(int slot);
