// SPDX-License-Identifier: MIT
// The one way the game changes display modes, and the display it runs on.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

extern ModeRecord modeRecord;    // the one mode record, reused by every mode change
extern Display* displayHandle;   // the running framework; fetch the surface at each use
extern int32_t screenWidth, screenHeight, screenBits;

// The two kinds of screen: the 3D screens (vehicle selection, race) run in 640 x 480 with a
// 256-entry palette, the picture screens in 640 x 480 with 16 bits.
constexpr int indexedBits = 8;
constexpr int pictureBits = 16;
constexpr int displayFullScreen = 0;   // the windowed flag of a mode change
constexpr int displayWindowed = 1;

// The two halves of a mode change, which start-up runs apart with the content loading between:
// find the 640 x 480 mode of this depth into modeRecord and copy its size into the screen
// globals; then set modeRecord (2 pages, system-memory back buffer). SwitchDisplayMode is both.
void FindScreenMode(int bitsPerPixel);
int SetScreenMode(int windowed);
int SwitchDisplayMode(int bitsPerPixel, int windowed);
int OnSuspend(DrawingSurface* surface, int reason);
