// SPDX-License-Identifier: MIT
// Deterministic noise for textures and scenery: hashed lattice values, smoothly interpolated.
#pragma once

#include <cstdint>

// A value from 0 to 1 for a lattice point; the same arguments always give the same value.
float HashUnit(int x, int y, uint32_t seed);
// Smooth noise from 0 to 1 with features every cell pixels, repeating every period cells in x
// and y (period 0 for no repetition), so tiles built from it join without seams.
float ValueNoise(float x, float y, float cell, int period, uint32_t seed);
// Four octaves of ValueNoise, each half the size and half the weight of the one before.
float FractalNoise(float x, float y, float cell, int period, uint32_t seed);
