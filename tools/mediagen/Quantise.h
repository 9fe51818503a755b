// SPDX-License-Identifier: MIT
// From working colour images to the colours the game can show: palette indices for the 8-bit
// screens, and 5-6-5 levels for the 16-bit screens. Both use an 8 x 8 ordered dither, which is
// deterministic and keeps gradients from banding.
#pragma once

#include "tools/mediagen/Encode.h"
#include "tools/mediagen/Image.h"

// ditherStrength 0 picks the nearest entry; 1 dithers by about one ramp step.
IndexedPicture QuantiseToPalette(const RgbImage& image, float ditherStrength);
// 24-bit bytes that the display's 16-bit conversion (truncating or rounding) maps to the
// dithered 5-6-5 value unchanged.
TruePicture QuantiseTo565(const RgbImage& image);
// Index of the palette entry nearest to a colour.
int NearestPaletteIndex(Rgb colour);
