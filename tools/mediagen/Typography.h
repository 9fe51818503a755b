// SPDX-License-Identifier: MIT
// The text styles shared by every picture: chrome titles, plain text with a shadow, translucent
// panels and the key legend that tells the player which key goes on.
#pragma once

#include <span>
#include <string_view>

#include "tools/mediagen/Image.h"
#include "tools/mediagen/Scenery.h"
#include "tools/mediagen/Text.h"

constexpr int legendMaxKeys = 3;
constexpr TextStyle bodyStyle = {fontRegular, 22.0f, 0.0f, 0.3f};

// One entry of a key legend: up to three key caps, then what they do.
struct LegendItem {
    const char* keys[legendMaxKeys];
    const char* caption;
};

// Bold slanted capitals with a mirror-chrome fill, a dark outline and a glow in the accent.
void DrawChromeText(RgbImage& image, std::string_view text, float size, float centreX,
                    float baseline, const Theme& theme);
// Text in one colour over a soft dark shadow, centred on centreX.
void DrawPlainText(RgbImage& image, const TextStyle& style, std::string_view text, float centreX,
                   float baseline, Rgb colour);
// A dark translucent rounded panel with a thin accent border.
void DrawPanel(RgbImage& image, float left, float top, float right, float bottom,
               const Theme& theme, float opacity);
// Lines of body text, centred on the picture, on a panel sized to the widest of them.
void DrawTextPanel(RgbImage& image, std::span<const char* const> lines, float firstBaseline,
                   const Theme& theme);
// Key caps and captions in one centred row, vertically centred on centreY.
void DrawKeyLegend(RgbImage& image, std::span<const LegendItem> items, float centreY,
                   const Theme& theme);
