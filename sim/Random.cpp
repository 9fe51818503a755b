// SPDX-License-Identifier: MIT
// The game's one pseudo-random generator, a linear congruential one. Content start-up seeds it
// once (the time in seconds, or VELMORA_SEED); only the opponents' waypoint choice draws from it,
// so a fixed seed and a fixed input script replay the same race.
#include "sim/Random.h"

namespace {

constexpr uint32_t randomMultiplier = 214013;
constexpr uint32_t randomIncrement = 2531011;
constexpr int randomValueShift = 16;
constexpr uint32_t randomValueMask = 32767;   // values 0..32767

uint32_t randomState = 1;   // unsigned arithmetic wraps modulo 2^32, as the generator wants

}   // namespace

void SeedRandom(uint32_t seed) { randomState = seed; }

int NextRandom()
{
    randomState = randomState * randomMultiplier + randomIncrement;
    return static_cast<int>((randomState >> randomValueShift) & randomValueMask);
}
