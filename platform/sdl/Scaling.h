// SPDX-License-Identifier: MIT
// How the 640 x 480 picture is scaled to the window or the screen (Scaling.cpp). Free of SDL
// types so that tests can use it.
#pragma once

#include <cstdint>

// Sets the renderer's scaling for the mode just set: whole factors only in full screen when
// the settings ask for it (VELMORA_INTEGER_SCALE, else integer_scale), else as large as fits.
// Called by SetDisplayMode.
void ApplyPictureScaling();

// The scaling in force, as the renderer reports it.
struct PictureScaling {
    int32_t logicalWidth;   // the picture's size, scaled as a whole with its aspect ratio
    int32_t logicalHeight;
    int32_t wholeFactors;   // 1: scaled by whole factors only
    int32_t nearest;        // 1: sharp, each picture pixel a block of screen pixels
    int32_t windowed;       // 1: a window, 0: full screen
    int32_t windowWidth;    // the window's inside in screen coordinates
    int32_t windowHeight;
    int32_t highDpi;   // 1: the window asks for the display's own pixels
};

// Fills scaling; returns 0 when there is no window.
int QueryPictureScaling(PictureScaling* scaling);
