// SPDX-License-Identifier: MIT
// The main loop: one pass is one frame of the game.
//
// Each pass: hand every queued event (and the scripted events of the pass) to its callback,
// and then the key presses of a program driving the game (recorded with VELMORA_RECORD in
// between: platform/InputRecorder.h); call the logic callback; while active, call the draw callback; then the pass-end callback.
// A quit request ends the loop when the current pass is done.
//
// Run settings, read at the start of each run of the loop:
//   VELMORA_INPUT=FILE         scripted input (platform/Script.h)
//   VELMORA_FRAMES=N           a quit request after pass N - 1, so N passes run (0: none)
//   VELMORA_FPS, VELMORA_REFRESH, VELMORA_INTERPOLATE: see Pacing.cpp
//   VELMORA_CAPTURE, VELMORA_CAPTURE_EVERY: see Capture.cpp
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/Errors.h"
#include "platform/InputRecorder.h"
#include "platform/Script.h"
#include "platform/sdl/SdlState.h"

MainLoopState mainLoop = {0, 0, 1, -1};

namespace {

constexpr int32_t noPassLimit = -1;
constexpr int32_t maxPassLimit = 2147483647;

void BeginRun()
{
    mainLoop.pass = 0;
    mainLoop.active = 1;
    mainLoop.passLimit = ReadIntegerSetting("VELMORA_FRAMES", noPassLimit, 0, maxPassLimit);
    mainLoop.quitRequested = mainLoop.passLimit == 0 ? 1 : 0;
    LoadScriptFromSetting();
    BeginCaptures();
    BeginPacing();
}

void RunPass()
{
    BeginPassPacing();
    BeginPollRecording(&callbacks, mainLoop.pass);
    PollEvents(mainLoop.pass);
    EndPollRecording(&callbacks);
    DeliverVirtualPresses();
    if (callbacks.logic != nullptr) callbacks.logic();
    if (mainLoop.active && callbacks.draw != nullptr) DrawPassFrames(callbacks.draw);
    if (callbacks.passEnd != nullptr) callbacks.passEnd(mainLoop.pass);
    if (mainLoop.passLimit != noPassLimit && mainLoop.pass >= mainLoop.passLimit - 1) RequestQuit();
}

}   // namespace

int32_t ReadIntegerSetting(const char* name, int32_t fallback, int32_t low, int32_t high)
{
    const char* text = RunSetting(name);
    if (text == nullptr || text[0] == '\0') return fallback;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        std::fprintf(stderr, "%s=%s: not a whole number from %d to %d; ignored\n", name, text, low,
                     high);
        return fallback;
    }
    return static_cast<int32_t>(value);
}

void RunMainLoop(Display* display)
{
    if (display == nullptr || !display->started) {
        SetLastError(platformErrorNotStarted);
        return;
    }
    BeginRun();
    while (!mainLoop.quitRequested) {
        RunPass();
        if (!mainLoop.quitRequested) ++mainLoop.pass;
    }
    CloseDisplay();
}

void RequestQuit() { mainLoop.quitRequested = 1; }
