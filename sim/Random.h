// SPDX-License-Identifier: MIT
// The game's pseudo-random numbers, seeded once at start-up.
#pragma once

#include <cstdint>

// The game's single pseudo-random generator: state = state * 214013 + 2531011 (mod 2^32),
// value = (state >> 16) & 32767.
void SeedRandom(uint32_t seed);
int NextRandom();
