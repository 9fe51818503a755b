// SPDX-License-Identifier: MIT
// Text rendered with FreeType from the DejaVu fonts into coverage masks.
#pragma once

#include <string>
#include <string_view>

#include "tools/mediagen/Image.h"

enum FontWeight { fontRegular, fontBold, fontWeightCount };

struct TextStyle {
    FontWeight weight;
    float size;       // pixels per em
    float slant;      // horizontal shear: x moves by slant times the height above the baseline
    float tracking;   // extra pixels between letters
};

// Opens DejaVuSans.ttf and DejaVuSans-Bold.ttf from fontDir. On failure returns false and says
// which file and why in error.
bool OpenFonts(const std::string& fontDir, std::string& error);
void CloseFonts();

// Advance width of a UTF-8 text in pixels.
float TextWidth(const TextStyle& style, std::string_view text);
// Ascent of capital letters above the baseline, in pixels (for placing text by its cap height).
float CapHeight(const TextStyle& style);
// Renders a UTF-8 text with its baseline starting at (x, baseline).
void AddText(Mask& mask, const TextStyle& style, std::string_view text, float x, float baseline);
void AddTextCentred(Mask& mask, const TextStyle& style, std::string_view text, float centreX,
                    float baseline);
