// SPDX-License-Identifier: MIT
// The full-screen pictures. The true-colour ones are shown in the 16-bit mode; the selection
// background and the race background are 8-bit pictures in the shared palette.
#pragma once

#include "tools/mediagen/Encode.h"
#include "tools/mediagen/Image.h"

struct TrueColourScreen {
    const char* fileName;   // relative to the data folder
    RgbImage (*make)();
};

constexpr int trueColourScreenCount = 10;
extern const TrueColourScreen trueColourScreens[trueColourScreenCount];

// "bitmaps\Choose.bmp": behind the turning vehicle, with the three bar slots left clear.
IndexedPicture MakeSelectionBackground();
// "bitmaps\backgr1.bmp": the race's background picture.
IndexedPicture MakeRaceBackground();
