// SPDX-License-Identifier: MIT
// The race's text over the frame: the lines of the race display (level, place, clock, best
// time) at the top left and "PAUSED" in the middle, in a small bitmap font, light letters
// outlined in dark so that they read against sky, track and vehicles alike. Everything is
// placed and sized by the frame's height, so the text reads the same at every frame size.
#pragma once

#include <cstdint>

struct DrawingSurface;

constexpr int hudLineCapacity = 4;
constexpr int hudLineSize = 24;   // characters of a line, terminator included

// What the text shows: lineCount lines of text (upper-case letters, digits, ": . / -" and
// spaces; any other character is drawn as a space), and whether the race is paused.
struct HudView {
    int32_t lineCount;
    char lines[hudLineCapacity][hudLineSize];
    int32_t paused;
};

// The size of one font pixel on a frame of this height: 2 at 480 rows, 4 at 1080.
int HudScale(int frameHeight);

// Draws hud into surface (8 bits per pixel, with its palette) between the platform's begin and
// end of direct access. Nothing when there is no surface or it is not the 8-bit one.
void DrawHud(const HudView& hud, DrawingSurface* surface);
