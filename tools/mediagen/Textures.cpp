// SPDX-License-Identifier: MIT
#include "tools/mediagen/Textures.h"

#include <algorithm>
#include <cmath>

#include "tools/mediagen/Image.h"
#include "tools/mediagen/Noise.h"
#include "tools/mediagen/Quantise.h"

constexpr float textureDither = 0.6f;   // textures are grainy already; half a ramp step is enough

// Distance in texels from (x, y) to the nearest edge of the tile.
static int EdgeDistance(int x, int y)
{
    return std::min(std::min(x, tileSize - 1 - x), std::min(y, tileSize - 1 - y));
}

// Light falling from one corner: 1 at (0, 0), 0 at the opposite corner.
static float CornerLight(int x, int y) { return 1.0f - (x + y) / (2.0f * (tileSize - 1)); }

// Paint on a vehicle: a metallic base with flakes, a soft sheen across the diagonal and a dark
// panel line along the edges, so neighbouring polygons read as separate panels.
static Rgb Paint(int x, int y, Rgb base, uint32_t seed)
{
    float flakes = HashUnit(x, y, seed) - 0.5f;
    float diagonal = (x - y) / static_cast<float>(tileSize);
    float sheen = std::exp(-diagonal * diagonal * 14.0f) * 0.35f * CornerLight(x, y);
    Rgb c = Scale(base, 0.7f + 0.45f * CornerLight(x, y) + flakes * 0.08f);
    c = Mix(c, Rgb8(255, 255, 255), sheen);
    if (EdgeDistance(x, y) == 0) c = Scale(c, 0.45f);
    return c;
}

static Rgb CheckerBeam(int x, int y)
{
    constexpr int square = 8;
    bool light = ((x / square) + (y / square)) % 2 == 0;
    int inX = x % square, inY = y % square;
    float bevel = inX == 0 || inY == 0 ? 0.12f
                                       : (inX == square - 1 || inY == square - 1 ? -0.1f : 0.0f);
    float shade = (light ? 0.9f : 0.1f) + bevel + 0.06f * CornerLight(x, y);
    return {shade, shade, shade * 1.02f};
}

static Rgb RedPaint(int x, int y)
{
    Rgb c = Paint(x, y, Rgb8(214, 28, 34), 201);
    int fromMiddle = std::abs(2 * x + 1 - tileSize);   // twin racing stripes along the middle
    if ((fromMiddle >= 6 && fromMiddle < 14) && EdgeDistance(x, y) > 0)
        c = Mix(c, Rgb8(250, 246, 240), 0.9f);
    return c;
}

static Rgb SilverBody(int x, int y)
{
    Rgb c = Paint(x, y, Rgb8(184, 190, 204), 202);
    bool vent = y >= 44 && y < 56 && x >= 8 && x < 56 && (x - 8) % 6 < 3;   // cooling slits
    if (vent) c = Scale(c, 0.35f);
    bool rivet = (x == 5 || x == 58) && (y == 5 || y == 58);
    if (rivet) c = Rgb8(220, 228, 240);
    return c;
}

static Rgb YellowPaint(int x, int y)
{
    Rgb c = Paint(x, y, Rgb8(236, 190, 22), 203);
    int band = (x + y) % 32;   // diagonal hazard bands
    if (band < 7 && EdgeDistance(x, y) > 0) c = Mix(c, Rgb8(24, 22, 30), 0.85f);
    return c;
}

static Rgb GreenPaint(int x, int y) { return Paint(x, y, Rgb8(36, 176, 70), 204); }

// Steel wall panels, four by four, with bevelled seams and a rivet in each panel corner. A wall
// face is up to 160 long and about 72 up its slope, and the tile spans the whole face, so the
// panels come out up to 40 by 18.
static Rgb WallPanel(int x, int y)
{
    constexpr int panel = tileSize / 4;
    int px = x % panel, py = y % panel;
    float grain = FractalNoise(x * 0.25f, y * 4.0f, 8.0f, 2, 301) - 0.5f;   // brushed along x
    Rgb c = Scale(Rgb8(104, 120, 146), 0.9f + grain * 0.25f + 0.15f * CornerLight(x, y));
    if (px == 0 || py == 0) c = Scale(c, 1.35f);
    else if (px == panel - 1 || py == panel - 1) c = Scale(c, 0.45f);
    bool rivet = (px == 3 || px == panel - 4) && (py == 3 || py == panel - 4);
    if (rivet) c = Rgb8(214, 224, 238);
    return c;
}

// Asphalt: grain in two sizes, a light seam along the edges and a reflective stud in a corner.
// The tile spans a whole road square (mostly 160 across); the seam lies on the tile's edges, so
// it stays straight on the screen, where lines inside a large face would bend with the span
// drawer's linear steps.
static Rgb Road(int x, int y)
{
    float coarse = FractalNoise(x, y, 16.0f, 4, 401);
    float fine = HashUnit(x, y, 402);
    float shade = 0.2f + 0.09f * coarse + 0.07f * fine;
    Rgb c = {shade, shade, shade * 1.08f};
    if (EdgeDistance(x, y) == 0) c = Rgb8(118, 120, 128);
    int sx = x - 3, sy = y - 3;
    if (sx * sx + sy * sy <= 2) c = Rgb8(255, 176, 40);
    return c;
}

// Spare: a dark woven carbon pattern.
static Rgb Carbon(int x, int y)
{
    constexpr int weave = 4;
    bool across = ((x / weave) + (y / weave)) % 2 == 0;
    float along = across ? (x % weave) / float(weave) : (y % weave) / float(weave);
    float shade = 0.1f + 0.12f * std::sin(along * 3.14159f) + 0.05f * CornerLight(x, y);
    return {shade, shade * 1.05f, shade * 1.15f};
}

static Rgb (*const tileMakers[tileCount])(int, int) = {
    CheckerBeam, RedPaint, SilverBody, YellowPaint, GreenPaint, WallPanel, Road, Carbon,
};

IndexedPicture MakeTexturePicture()
{
    RgbImage image = MakeImage(tileSize, tileSize * tileCount, Rgb8(0, 0, 0));
    for (int tile = 0; tile < tileCount; ++tile)
        for (int y = 0; y < tileSize; ++y)
            for (int x = 0; x < tileSize; ++x)
                image.pixels[static_cast<size_t>(tile * tileSize + y) * tileSize + x] =
                    tileMakers[tile](x, y);
    return QuantiseToPalette(image, textureDither);
}
