// SPDX-License-Identifier: MIT
// The shared state of the SDL half of the platform, declared in SdlState.h: one definition each.
#include "platform/sdl/SdlState.h"

VideoState videoState;
Display runningDisplay;
Callbacks callbacks;
DrawingSurface backSurface;
uint32_t displayPalette[paletteSize];
MainLoopState mainLoop = {0, 0, 1, -1};
