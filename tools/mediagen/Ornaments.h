// SPDX-License-Identifier: MIT
// Pictures within the pictures: confetti, the trophy, a chequered flag and a cracked screen.
#pragma once

#include "tools/mediagen/Image.h"
#include "tools/mediagen/Scenery.h"

void DrawConfetti(RgbImage& image, int pieces, uint32_t seed);
// A gold cup standing on its base, centred on centreX, its base's bottom at row bottom.
void DrawTrophy(RgbImage& image, float centreX, float bottom, float height);
// Light rays from a point, for behind the trophy.
void DrawRays(RgbImage& image, float centreX, float centreY, Rgb colour);
// A waving chequered flag on a pole whose top is at (left, top).
void DrawFlag(RgbImage& image, float left, float top, float width, float height);
// Cracks spreading from an impact point, as on a broken visor.
void DrawCracks(RgbImage& image, float centreX, float centreY, uint32_t seed);
