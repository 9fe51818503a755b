// SPDX-License-Identifier: MIT
// The main loop: one pass is one frame of the game, in the order both platforms share
// (platform/Pass.h); this layer's own parts are the pacing, the event poll and the drawing of
// the pass's frames. A quit request ends the loop when the current pass is done.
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
#include "platform/Pass.h"
#include "platform/Script.h"
#include "platform/sdl/SdlState.h"

namespace {

int MainLoopActive() { return mainLoop.active; }

const PassPlatform sdlPass = {BeginPassPacing, PollEvents, MainLoopActive, DrawPassFrames};

void BeginRun()
{
    mainLoop.pass = 0;
    mainLoop.active = 1;
    mainLoop.passLimit = ReadPassLimit();
    mainLoop.quitRequested = mainLoop.passLimit == 0 ? 1 : 0;
    LoadScriptFromSetting();
    BeginCaptures();
    BeginPacing();
}

void RunPass()
{
    if (RunSharedPass(&callbacks, sdlPass, mainLoop.pass, mainLoop.passLimit)) RequestQuit();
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

int PassDraws() { return mainLoop.active; }
