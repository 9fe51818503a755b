// SPDX-License-Identifier: MIT
// The SDL sound output beyond PlayWave: shutting it down, and its state for tests.
//
// The audio device is opened lazily by the first PlayWave call (a run that never plays a sound
// never touches the audio subsystem), so the framework start does not initialise SDL audio.
// Whoever shuts SDL down calls StopSoundSystem before SDL_Quit.
#pragma once

#include <cstdint>

// What the mixer is doing, read under the audio lock.
struct SoundStatus {
    int32_t deviceOpen;       // 1 once an audio device is open; 0 when there is none (silence)
    int32_t playing;          // 1 while a sound plays
    int32_t looping;          // 1 if the sound playing repeats
    int32_t isDefault;        // 1 if it is the built-in default sound (the file was missing)
    int64_t position;         // frames played of the current pass through the sound
    int64_t frameCount;       // its length in frames at soundMixRate
    int32_t loopsCompleted;   // how many times a looping sound has wrapped round
    int32_t lastBlockPeak;    // the largest sample magnitude in the last block the device took
};
SoundStatus CurrentSoundStatus();

// Closes the device, leaves SDL's audio subsystem and frees the cached sounds. The next
// PlayWave opens the device again.
void StopSoundSystem();

// The output's volume in percent of the sounds' own loudness, 0 (silence) to maxSoundVolume
// (the default: samples unchanged); out-of-range values are held at the ends. Takes effect at
// once, also for the sound playing; kept when the device closes and opens again.
constexpr int maxSoundVolume = 100;
void SetSoundVolume(int percent);

// Holds (1) or resumes (0) the device's playback: lets tests stand for a stalled device.
void PauseSoundDevice(int paused);

// The clock a synchronous PlayWave waits by: the milliseconds it reads, and a sleep between its
// looks at the mixer. SDL's own by default; tests hand in a clock they drive, so that what the
// wait does never depends on how fast the machine is. An empty clock puts SDL's back.
struct SoundWaitClock {
    uint64_t (*milliseconds)();
    void (*sleep)(uint32_t milliseconds);
};
void SetSoundWaitClock(SoundWaitClock clock);

constexpr int soundMixRate = 44100;   // frames per second of the mixer
constexpr int soundMixChannels = 2;
