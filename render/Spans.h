// Span drawing into the back buffer, and the heads-up bars as extra flat spans.
#pragma once

#include <cstdint>

struct DrawingSurface;

constexpr int skyColour = 251;   // palette index of the race's background

// Both draw the span list into surface's pixels (8 bits per pixel, its real row length).
void DrawSpansRace(DrawingSurface* surface);
void DrawSpansPreview(DrawingSurface* surface);
void AddBarSpans(int top, int left, double length, int fillColour, int restColour,
                 double fullScale, double value);
