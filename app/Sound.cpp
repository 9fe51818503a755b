// SPDX-License-Identifier: MIT
// Sound cues on the platform's WAV playback. No result is examined: a missing file plays the
// platform's built-in default sound, and a machine without audio is silent.
#include "app/Sound.h"

#include "platform/Platform.h"

// Nothing fills these slots; each stays null for the whole run.
const char* backgroundLoops[backgroundLoopCount] = {};

const char* const soundFiles[cueCount] = {
    "WAVE\\NEXT.WAV",  "WAVE\\SELECT.WAV", "WAVE\\STARTUP.WAV", "WAVE\\SLOW.WAV",
    "WAVE\\DEATH.WAV", "WAVE\\WINNER.WAV", "WAVE\\EXIT.WAV",    "WAVE\\CRASH.WAV",
};

// Every cue starts at once; a short cue does not wait for a busy sound driver; the farewell is
// played to its end.
const uint32_t soundCueFlags[cueCount] = {
    soundAsync | soundNoWait,   // next
    soundAsync | soundNoWait,   // select
    soundAsync | soundNoWait,   // start-up
    soundAsync,                 // slow
    soundAsync,                 // death
    soundAsync,                 // winner
    soundSync,                  // exit
    soundAsync | soundNoWait,   // crash
};

void PlayCue(SoundCue cue)
{
    if (cue < 0 || cue >= cueCount) return;
    PlaySound(soundFiles[cue], soundCueFlags[cue]);
}

void PlaySound(const char* fileName, uint32_t flags) { PlayWave(fileName, flags); }

void StopSound() { PlayWave(nullptr, soundAsync); }

// A slot outside 0..5 is treated as an empty slot rather than read past the table.
void PlayBackgroundLoop(int slot)
{
    const char* name = (slot >= 0 && slot < backgroundLoopCount) ? backgroundLoops[slot] : nullptr;
    PlaySound(name, soundAsync | soundLoop | soundNoWait);
}
