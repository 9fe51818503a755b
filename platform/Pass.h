// SPDX-License-Identifier: MIT
// One pass of the main loop, in the order both platforms share (the SDL layer and the recording
// stand-in alike):
//   0. the platform's start of a pass (the SDL layer waits for its time there);
//   1. the pass's events, each platform's own (devices, window, the input script), handed to
//      the callbacks inside BeginPollRecording / EndPollRecording (VELMORA_RECORD);
//   2. the key presses a program asked for (PressVirtualKey), which are not recorded;
//   3. the logic callback (the game's whole pass: its logic and, in a pass that draws, its step);
//   4. while the game is active: the draw callback, once, or at every refresh of the pass where
//      the platform draws between passes;
//   5. the pass-end callback;
//   6. the quit request once VELMORA_FRAMES passes have run.
// A platform keeps only how it polls, paces and presents. The virtual keys a program holds and
// presses (platform/Platform.h) are kept here for both.
#pragma once

#include <cstdint>

#include "platform/Callbacks.h"

// What a platform does its own way within a pass.
struct PassPlatform {
    void (*beginPass)();                     // before the events: waits for the pass's time
    void (*pollEvents)(int32_t pass);        // hands the pass's events to the callbacks
    int (*active)();                         // 1 while the game is active (it draws)
    void (*drawFrames)(DrawCallback draw);   // calls draw once, or at each refresh of the pass
};

constexpr int32_t noPassLimit = -1;

// VELMORA_FRAMES: the number of passes before the quit request (0: none runs), or noPassLimit
// when unset. A malformed value is reported on standard error and ignored.
int32_t ReadPassLimit();

// Runs pass number pass (counted from 0) with callbacks. Returns 1 when the pass limit asks the
// loop to end after this pass.
int RunSharedPass(RegisteredCallbacks* callbacks, const PassPlatform& platform, int32_t pass,
                  int32_t passLimit);

// 1 while a program holds the key down (SetVirtualKey); each platform's IsKeyDown merges it in.
int VirtualKeyDown(int scanCode);
// Releases every virtual key and drops the presses not yet delivered.
void ClearVirtualInput();
