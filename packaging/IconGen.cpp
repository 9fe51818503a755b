// SPDX-License-Identifier: MIT
// velmora-icongen: the game's icon, drawn at build time in the colours of the game's palette.
//
//   velmora-icongen SIZE FILE [SIZE FILE ...]
//
// Writes one RGBA PNG of SIZE x SIZE pixels per pair: a hover vehicle on a road that runs to a
// dusk horizon, on a rounded square. Every shape is a function of the unit square, sampled
// 4 x 4 times per pixel, so each size is drawn sharp rather than scaled from another.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/mediagen/Palette.h"

namespace {

constexpr int samplesPerAxis = 4;
constexpr int minSize = 16;
constexpr int maxSize = 1024;
constexpr int rgbaBytes = 4;
constexpr int pngBitDepth = 8;

struct Colour {
    float r, g, b;
};

// Entry at of a named ramp of the game's palette, 0 dark .. 1 light.
Colour Ramp(const char* name, float at)
{
    for (const PaletteRamp& ramp : paletteRamps) {
        if (std::strcmp(ramp.name, name) != 0) continue;
        int i = static_cast<int>(std::lround(at * (ramp.count - 1)));
        PaletteRgb c = PaletteRampColour(ramp, i);
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
    }
    return {1, 0, 1};
}

Colour Pinned(int index)
{
    PaletteRgb c = velmoraPalette[index];
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}

Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Point (x, y) inside the convex polygon of n corners given clockwise (y grows downwards).
bool InsideConvex(const float (*corners)[2], int n, float x, float y)
{
    for (int i = 0; i < n; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % n];
        if ((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0) return false;
    }
    return true;
}

bool InsideRoundedSquare(float x, float y, float margin, float radius)
{
    float dx = std::fabs(x - 0.5f) - (0.5f - margin - radius);
    float dy = std::fabs(y - 0.5f) - (0.5f - margin - radius);
    if (dx <= 0 || dy <= 0) return dx <= radius && dy <= radius;
    return dx * dx + dy * dy <= radius * radius;
}

constexpr float horizon = 0.46f;

// The road between the horizon and the bottom edge, as a trapezoid, widened by extra.
bool InsideRoad(float x, float y, float extra)
{
    if (y < horizon) return false;
    float t = (y - horizon) / (1 - horizon);
    float halfWidth = 0.035f + t * 0.43f + extra * t;
    return std::fabs(x - 0.5f) <= halfWidth;
}

// The colour of the icon at (x, y) in the unit square; false outside the rounded square.
bool Sample(float x, float y, Colour* out)
{
    if (!InsideRoundedSquare(x, y, 0.03f, 0.17f)) return false;
    Colour c;
    if (y < horizon) {   // dusk sky: night at the top, a violet and magenta glow at the horizon
        float t = y / horizon;
        c = Mix(Ramp("night", 0.35f), Ramp("violet", 0.6f), t * t);
        c = Mix(c, Ramp("magenta", 0.75f), Clamp01((t - 0.85f) / 0.15f) * 0.7f);
    } else {   // dark ground with the road, its orange trim and the middle line
        c = Ramp("night", 0.15f);
        if (InsideRoad(x, y, 0.03f)) c = Pinned(paletteTrackTrim);
        if (InsideRoad(x, y, 0.0f)) c = Ramp("asphalt", 0.35f);
        float t = (y - horizon) / (1 - horizon);
        bool dash = std::fmod(std::sqrt(t) * 5.0f, 1.0f) < 0.5f;
        if (dash && std::fabs(x - 0.5f) <= 0.004f + 0.02f * t) c = Pinned(paletteSpeedBar);
    }
    // The hover glow under the vehicle.
    float gx = (x - 0.5f) / 0.27f, gy = (y - 0.80f) / 0.06f;
    float glow = 1 - (gx * gx + gy * gy);
    if (glow > 0) c = Mix(c, Ramp("cyan", 0.8f), Clamp01(glow * 1.5f));
    // The vehicle: a wedge with a darker underside and a cockpit.
    const float body[][2] = {{0.5f, 0.50f}, {0.80f, 0.76f}, {0.20f, 0.76f}};
    const float underside[][2] = {{0.20f, 0.76f}, {0.80f, 0.76f}, {0.74f, 0.81f}, {0.26f, 0.81f}};
    const float cockpit[][2] = {{0.5f, 0.57f}, {0.58f, 0.68f}, {0.42f, 0.68f}};
    if (InsideConvex(body, 3, x, y))
        c = Mix(Ramp("magenta", 0.45f), Ramp("magenta", 0.8f), (y - 0.5f) / 0.26f);
    if (InsideConvex(underside, 4, x, y)) c = Ramp("violet", 0.2f);
    if (InsideConvex(cockpit, 3, x, y)) c = Ramp("cyan", 0.9f);
    *out = c;
    return true;
}

// size x size RGBA pixels, each the average of its samples (colour weighted by coverage).
std::vector<uint8_t> DrawIcon(int size)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * rgbaBytes);
    const int samples = samplesPerAxis * samplesPerAxis;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0;
            int covered = 0;
            for (int s = 0; s < samples; ++s) {
                float x = (px + (s % samplesPerAxis + 0.5f) / samplesPerAxis) / size;
                float y = (py + (s / samplesPerAxis + 0.5f) / samplesPerAxis) / size;
                Colour c;
                if (!Sample(x, y, &c)) continue;
                r += c.r, g += c.g, b += c.b;
                ++covered;
            }
            uint8_t* out = &pixels[(static_cast<size_t>(py) * size + px) * rgbaBytes];
            if (covered > 0) {
                out[0] = static_cast<uint8_t>(std::lround(255 * r / covered));
                out[1] = static_cast<uint8_t>(std::lround(255 * g / covered));
                out[2] = static_cast<uint8_t>(std::lround(255 * b / covered));
            }
            out[3] = static_cast<uint8_t>(std::lround(255.0 * covered / samples));
        }
    }
    return pixels;
}

bool WritePng(const char* path, int size, const std::vector<uint8_t>& pixels)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "%s: cannot write the icon\n", path);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, pngBitDepth, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y)
        png_write_row(png, &pixels[static_cast<size_t>(y) * size * rgbaBytes]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: %s SIZE FILE [SIZE FILE ...]\n", argv[0]);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        char* end = nullptr;
        long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < minSize || size > maxSize) {
            std::fprintf(stderr, "%s: not a size from %d to %d\n", argv[i], minSize, maxSize);
            return 2;
        }
        if (!WritePng(argv[i + 1], static_cast<int>(size), DrawIcon(static_cast<int>(size))))
            return 1;
    }
    return 0;
}
