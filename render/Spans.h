// SPDX-License-Identifier: MIT
// Span drawing into the back buffer, and the heads-up bars as extra flat spans.
#pragma once

#include <cstdint>

struct DrawingSurface;

constexpr int skyColour = 251;   // palette index of the race's background

// What the drawers read their pixels from, handed over by the game when a 3D screen starts
// (SetRenderSources): the selection picture behind the preview, and the texture tiles.
constexpr int textureSlotCount = 9;
constexpr int textureBytes = 4096;   // one 64 x 64 tile, one palette index per texel

extern const uint8_t* backgroundPixels;                 // first row of the selection picture
extern int32_t backgroundRowBytes;                      // its real row length
extern int32_t backgroundWidth, backgroundHeight;       // its size; 640 x 480 as designed
extern const uint8_t* textureSlots[textureSlotCount];   // slots 0 and 1 both the first tile

// Both draw the span list into surface's pixels (8 bits per pixel, its real row length).
void DrawSpansRace(DrawingSurface* surface);
void DrawSpansPreview(DrawingSurface* surface);
void AddBarSpans(int top, int left, double length, int fillColour, int restColour, double fullScale,
                 double value);
// The same bar rows high instead of the designed 10, for a frame of another size.
void AddBarSpansRows(int top, int left, double length, int rows, int fillColour, int restColour,
                     double fullScale, double value);

// One textured span of count pixels from dest: texel (U >> 16, V >> 16) of the 64 x 64 tile,
// U and V stepping by uStep and vStep per pixel, row and column held inside the tile.
// DrawTexturedSpan skips the clamping when both ends of the span lie inside the tile;
// DrawTexturedSpanReference is the plain per-pixel loop it must agree with.
void DrawTexturedSpan(uint8_t* dest, int count, const uint8_t* texture, int32_t u, int32_t v,
                      int32_t uStep, int32_t vStep);
void DrawTexturedSpanReference(uint8_t* dest, int count, const uint8_t* texture, int32_t u,
                               int32_t v, int32_t uStep, int32_t vStep);
