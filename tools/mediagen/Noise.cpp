// SPDX-License-Identifier: MIT
#include "tools/mediagen/Noise.h"

#include <cmath>

// Makes repeatable noise by hashing whole-number lattice points and blending between them.
// FractalNoise adds up layers of ValueNoise, which hashes the four corners around a point; no
// state is kept, so results depend on the arguments alone.
constexpr int fractalOctaves = 4;

float HashUnit(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result stays below 1.
    return (h >> 8) / 16777216.0f;
}

static int Wrap(int value, int period)
{
    if (period <= 0) return value;
    // % keeps the sign, so -1 with period 4 needs the correction to 3.
    value %= period;
    return value < 0 ? value + period : value;
}

float ValueNoise(float x, float y, float cell, int period, uint32_t seed)
{
    float fx = x / cell, fy = y / cell;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    int xa = Wrap(x0, period), xb = Wrap(x0 + 1, period);
    int ya = Wrap(y0, period), yb = Wrap(y0 + 1, period);
    float top = HashUnit(xa, ya, seed) + (HashUnit(xb, ya, seed) - HashUnit(xa, ya, seed)) * tx;
    float bottom = HashUnit(xa, yb, seed) + (HashUnit(xb, yb, seed) - HashUnit(xa, yb, seed)) * tx;
    return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, float cell, int period, uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int octave = 0; octave < fractalOctaves; ++octave) {
        sum += ValueNoise(x, y, cell, period, seed + octave) * weight;
        total += weight;
        // The cell halves as the period doubles, so the repeat length holds: 32 * 8 = 16 * 16.
        cell /= 2;
        period *= 2;
        weight /= 2;
    }
    return sum / total;
}
