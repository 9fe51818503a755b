// SPDX-License-Identifier: MIT
// The display globals, the one way the game changes display modes, and the suspend answer.
// Kept apart from start-up so code that switches modes links without the whole start-up.
#include "app/DisplayMode.h"

ModeRecord modeRecord = {};
Display* displayHandle = nullptr;
int32_t screenWidth = 0, screenHeight = 0, screenBits = 0;

namespace {

constexpr int displayWidth = 640;
constexpr int displayHeight = 480;
constexpr int displayPages = 2;
constexpr int systemMemoryBackBuffer = 1;

}   // namespace

// The first half of a mode change: finds the first mode of this depth into the one record (left
// as it was when there is none) and copies its size into the screen globals. The picture
// screens' mode is 640 x 480; the 3D screens' has the frame's size, 640 x 480 unless the player
// set another resolution.
void FindScreenMode(int bitsPerPixel)
{
    int width = displayWidth, height = displayHeight;
    if (bitsPerPixel == indexedBits) {
        FrameSetting frame{};
        GetFrameSetting(&frame);
        if (frame.width > 0 && frame.height > 0) {
            width = frame.width;
            height = frame.height;
        }
    }
    FindDisplayMode(&modeRecord, width, height, bitsPerPixel);
    screenWidth = modeRecord.width;
    screenHeight = modeRecord.height;
    screenBits = modeRecord.bitsPerPixel;
}

// The second half of a mode change: sets the found mode with two pages and a back buffer in
// system memory, which the platform copies to the display at each flip.
int SetScreenMode(int windowed)
{
    return SetDisplayMode(&modeRecord, windowed, displayPages, systemMemoryBackBuffer);
}

int SwitchDisplayMode(int bitsPerPixel, int windowed)
{
    FindScreenMode(bitsPerPixel);
    return SetScreenMode(windowed);
}

// Both reasons answer "suspend": while the user is away the platform stops drawing and waits.
int OnSuspend(DrawingSurface*, int) { return 1; }
