// SPDX-License-Identifier: MIT
#include "tools/mediagen/Quantise.h"

#include <algorithm>
#include <array>
#include <cmath>

constexpr int bayerSize = 8;
constexpr int cacheLevels = 64;                    // nearest-entry cache, per channel
constexpr float paletteDitherStep = 14.0f / 255;   // about one step of a 16-entry ramp

// Threshold of the ordered dither at (x, y), from -0.5 to 0.5: the recursive Bayer matrix, in
// which the finest bit pair of the position is the most significant digit of the rank.
static float Bayer(int x, int y)
{
    int rank = 0;
    for (int bit = 1; bit < bayerSize; bit *= 2) {
        int bx = (x & bit) != 0, by = (y & bit) != 0;
        rank = rank * 4 + 2 * (bx ^ by) + by;
    }
    return (rank + 0.5f) / (bayerSize * bayerSize) - 0.5f;
}

static int SearchNearest(int r, int g, int b)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < paletteEntries; ++i) {
        const PaletteRgb& c = velmoraPalette[i];
        long dr = c.r - r, dg = c.g - g, db = c.b - b;
        long distance = 3 * dr * dr + 4 * dg * dg +
                        2 * db * db;   // eye weights for red, green, blue
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

static int ToByte(float value)
{
    return std::clamp(static_cast<int>(std::lround(value * 255.0f)), 0, 255);
}

int NearestPaletteIndex(Rgb colour)
{
    // Cache of the search by 6-bit colour; -1 where not searched yet.
    static std::array<int16_t, cacheLevels* cacheLevels* cacheLevels> cache = [] {
        std::array<int16_t, cacheLevels * cacheLevels * cacheLevels> empty;
        empty.fill(-1);
        return empty;
    }();
    int r = ToByte(colour.r), g = ToByte(colour.g), b = ToByte(colour.b);
    int key = ((r >> 2) * cacheLevels + (g >> 2)) * cacheLevels + (b >> 2);
    if (cache[key] < 0) cache[key] = static_cast<int16_t>(SearchNearest(r | 2, g | 2, b | 2));
    return cache[key];
}

IndexedPicture QuantiseToPalette(const RgbImage& image, float ditherStrength)
{
    IndexedPicture picture{image.width, image.height, {}};
    picture.indices.resize(image.pixels.size());
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            size_t i = static_cast<size_t>(y) * image.width + x;
            float d = Bayer(x, y) * paletteDitherStep * ditherStrength;
            Rgb p = image.pixels[i];
            picture.indices[i] = static_cast<uint8_t>(
                NearestPaletteIndex({p.r + d, p.g + d, p.b + d}));
        }
    }
    return picture;
}

// One channel dithered to levels (31 or 63) and expanded back to a byte that both truncation
// (byte >> shift) and rounding map to the same level.
static uint8_t DitherChannel(float value, int levels, float threshold)
{
    float scaled = std::clamp(value, 0.0f, 1.0f) * levels + threshold;
    int level = std::clamp(static_cast<int>(std::floor(scaled + 0.5f)), 0, levels);
    return static_cast<uint8_t>(std::lround(level * 255.0f / levels));
}

TruePicture QuantiseTo565(const RgbImage& image)
{
    TruePicture picture{image.width, image.height, {}};
    picture.rgb.resize(image.pixels.size() * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            size_t i = static_cast<size_t>(y) * image.width + x;
            float t = Bayer(x, y);
            picture.rgb[i * 3] = DitherChannel(image.pixels[i].r, 31, t);
            picture.rgb[i * 3 + 1] = DitherChannel(image.pixels[i].g, 63, t);
            picture.rgb[i * 3 + 2] = DitherChannel(image.pixels[i].b, 31, t);
        }
    }
    return picture;
}
