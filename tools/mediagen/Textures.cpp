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

// Black and white checks four to a side: large enough to read as checks on a vehicle across
// the track and on the start and finish beam, where smaller ones turn to grey noise.
static Rgb CheckerBeam(int x, int y)
{
    constexpr int square = tileSize / 4;
    bool light = ((x / square) + (y / square)) % 2 == 0;
    int inX = x % square, inY = y % square;
    float bevel = inX == 0 || inY == 0 ? 0.08f
                                       : (inX == square - 1 || inY == square - 1 ? -0.08f : 0.0f);
    float shade = (light ? 0.92f : 0.08f) + bevel + 0.05f * CornerLight(x, y);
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

// Wall steel: brushed grain and soft cloud, repeating with the tile and with no line of its own,
// so the walls do not show the faces they are cut into (every face, whatever its size and
// shape, takes the whole tile). Light against the dusk sky, so the course's walls stand out.
static Rgb WallPanel(int x, int y)
{
    float cloud = FractalNoise(x, y, 32.0f, 2, 302) - 0.5f;
    float grain = FractalNoise(x, y, 8.0f, 8, 301) - 0.5f;
    float fine = HashUnit(x, y, 303) - 0.5f;
    return Scale(Rgb8(150, 158, 188), 1.0f + cloud * 0.4f + grain * 0.22f + fine * 0.12f);
}

// Asphalt: grain in two sizes, repeating with the tile and with nothing drawn on it (no edge,
// no stud), so that the road's faces, cut into triangles that each take the whole tile, join
// without a visible seam. The markings are the track's own flat-colour faces.
static Rgb Road(int x, int y)
{
    float coarse = FractalNoise(x, y, 16.0f, 4, 401);
    float fine = HashUnit(x, y, 402);
    float shade = 0.16f + 0.06f * coarse + 0.05f * fine;
    return {shade * 1.04f, shade, shade * 1.16f};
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
