// SPDX-License-Identifier: MIT
#include "tools/mediagen/Scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/mediagen/Noise.h"
#include "tools/mediagen/Shapes.h"

// Paints a backdrop in layers, from the sky at the back to the road at the front, in the colours
// of one theme. MakeBackdrop creates the image and passes it to one step per layer, so the order
// of the calls decides what covers what. Apart from the gradient fills of sky and floor, shapes
// are built as coverage masks, trimmed or faded there, and only then painted or added as light.
// The horizon row ties the layers together: the sky ends there, the floor starts there, and the
// grid lines and road run to its middle.
constexpr int starCount = 160;
constexpr int gridColumns = 15;           // floor lines each side of the middle
constexpr int gridRows = 14;              // floor lines across, from near to far
constexpr float gridEyeHeight = 150.0f;   // perspective: row of a floor line at depth d is
                                          // horizon + gridEyeHeight / d
constexpr int ridgeStep = 4;              // pixels between the points of a mountain outline

// The eleven colours are matched to Theme's fields by position, so a field added or moved in the
// struct shifts the colours here without an error. The extern declarations in the header give
// these constants external linkage; without them a const at this level would be private to its
// file.
const Theme themeDusk = {Rgb8(6, 6, 26),     Rgb8(44, 18, 78),    Rgb8(176, 52, 128),
                         Rgb8(255, 150, 96), Rgb8(255, 236, 130), Rgb8(255, 56, 150),
                         Rgb8(58, 22, 90),   Rgb8(22, 8, 40),     Rgb8(18, 6, 34),
                         Rgb8(255, 70, 200), Rgb8(80, 220, 255)};
const Theme themeGold = {Rgb8(10, 8, 28),     Rgb8(60, 30, 70),    Rgb8(200, 110, 60),
                         Rgb8(255, 214, 120), Rgb8(255, 250, 200), Rgb8(255, 150, 40),
                         Rgb8(70, 36, 70),    Rgb8(30, 14, 36),    Rgb8(24, 10, 28),
                         Rgb8(255, 190, 60),  Rgb8(255, 210, 90)};
const Theme themeEmber = {Rgb8(10, 6, 20),    Rgb8(50, 20, 50),    Rgb8(170, 70, 40),
                          Rgb8(255, 140, 50), Rgb8(255, 210, 110), Rgb8(230, 70, 40),
                          Rgb8(60, 24, 50),   Rgb8(26, 10, 28),    Rgb8(22, 8, 22),
                          Rgb8(255, 120, 40), Rgb8(255, 160, 60)};
const Theme themeCrimson = {Rgb8(8, 2, 8),     Rgb8(46, 6, 20),    Rgb8(140, 20, 30),
                            Rgb8(230, 60, 40), Rgb8(255, 140, 90), Rgb8(170, 10, 30),
                            Rgb8(50, 10, 22),  Rgb8(20, 4, 10),    Rgb8(16, 4, 8),
                            Rgb8(255, 40, 60), Rgb8(255, 70, 70)};
const Theme themeTeal = {Rgb8(2, 8, 24),      Rgb8(10, 40, 70),    Rgb8(30, 140, 140),
                         Rgb8(150, 255, 200), Rgb8(220, 255, 220), Rgb8(40, 200, 160),
                         Rgb8(14, 44, 70),    Rgb8(6, 20, 34),     Rgb8(4, 16, 26),
                         Rgb8(40, 255, 200),  Rgb8(90, 255, 210)};
const Theme themeNight = {Rgb8(2, 3, 14),      Rgb8(16, 16, 52),    Rgb8(60, 40, 120),
                          Rgb8(130, 90, 200),  Rgb8(230, 220, 255), Rgb8(140, 110, 240),
                          Rgb8(30, 24, 70),    Rgb8(12, 10, 34),    Rgb8(8, 8, 24),
                          Rgb8(120, 110, 255), Rgb8(80, 220, 255)};

static void DrawSky(RgbImage& image, const Theme& theme, int horizon)
{
    // Stops are fractions of the sky's height, so the bands move with the horizon: for a horizon
    // at row 300 the glow colour is reached at row 264, and the hottest colour fills in over the
    // last 36 rows.
    const GradientStop sky[] = {{0.0f, theme.skyTop},
                                {0.55f, theme.skyMiddle},
                                {0.88f, theme.horizonGlow},
                                {1.0f, theme.horizonHot}};
    FillRows(image, sky, 0, horizon);
}

static void DrawStars(RgbImage& image, int horizon)
{
    // All stars go into one mask, so they can be faded together before any light reaches the
    // image.
    Mask stars = MakeMask(image.width, image.height);
    for (int i = 0; i < starCount; ++i) {
        float x = HashUnit(i, 1, 7) * image.width;
        // The product of two values between 0 and 1 leans towards 0, which crowds stars near the
        // top: two halves give a quarter, so row 60 for a horizon at 300.
        float y = HashUnit(i, 2, 7) * HashUnit(i, 3, 7) * horizon * 0.8f;   // denser high up
        float size = 0.5f + HashUnit(i, 4, 7) * 0.9f;
        AddDisc(stars, x, y, size);
    }
    // The factor falls from 1 at the top row to 0 at 70% of the way down. For a horizon at 300 it
    // is 0.5 at row 105 and 0 from row 210, so stars placed between there and the limit of 240
    // vanish. Rows are indexed without a check, so the horizon must not lie below the picture.
    for (int y = 0; y < horizon; ++y)   // fade into the glow near the horizon
        for (int x = 0; x < image.width; ++x)
            stars.cover[static_cast<size_t>(y) * image.width + x] *= std::max(
                0.0f, 1.0f - y / (0.7f * horizon));
    AddMask(image, stars, Rgb8(255, 250, 240), 0.9f);
}

// The sun: a disc shaded from top to bottom, cut by horizontal gaps that widen downwards.
static void DrawSun(RgbImage& image, const Theme& theme, const BackdropLayout& layout)
{
    float cx = image.width / 2.0f, cy = layout.horizon - layout.sunRise, r = layout.sunRadius;
    Mask disc = MakeMask(image.width, image.height);
    AddDisc(disc, cx, cy, r);
    // The halo is blurred from the whole disc, before the gaps and the horizon cut it; taken
    // later, it would show the stripes too.
    AddMask(image, BlurMask(disc, static_cast<int>(r / 3)), theme.sunBottom, 0.55f);
    // With the centre at row 252 and a radius of 120, band 0 clears row 266 alone, band 1 rows 282
    // and 283, and band 2 rows 297 to 300. Both ends are clamped to the picture, since the lower
    // bands can run past its bottom.
    for (int band = 0; band < 7; ++band) {
        float top = cy + r * (0.12f + band * 0.13f);
        float gap = 1.5f + band * 1.4f;
        for (int y = std::max(0, static_cast<int>(top));
             y < std::min(image.height, static_cast<int>(top + gap)); ++y)
            for (int x = 0; x < image.width; ++x)
                disc.cover[static_cast<size_t>(y) * image.width + x] = 0.0f;
    }
    for (int y = layout.horizon; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            disc.cover[static_cast<size_t>(y) * image.width + x] = 0.0f;
    const GradientStop sun[] = {{0.0f, theme.sunTop}, {1.0f, theme.sunBottom}};
    // The gradient is tied to the disc and not to its visible part. With the centre at 252, radius
    // 120 and horizon at 300, it runs from row 132 to 348, so the sun is 78% of the way to its
    // bottom colour where the horizon cuts it.
    PaintMaskGradient(image, disc, sun, cy - r, cy + r * 0.8f);
}

// A mountain ridge standing on the horizon; height and roughness in pixels.
static void DrawRidge(RgbImage& image, int horizon, float height, uint32_t seed, Rgb colour,
                      Rgb rim)
{
    std::vector<Point> outline;
    // The base sits one row below the horizon, so no gap opens between ridge and floor; DrawFloor
    // later fills that row.
    outline.push_back({0.0f, static_cast<float>(horizon) + 1});
    // The last point lands on the right edge because 640 is a multiple of ridgeStep; with another
    // width the crest would slope down to the closing corner.
    for (int x = 0; x <= image.width; x += ridgeStep) {
        float n = FractalNoise(static_cast<float>(x), 0.0f, 160.0f, 0, seed);
        float valley = std::abs(x - image.width / 2.0f) /
                       (image.width / 2.0f);   // lower behind the road
        // The factor is 0.35 in the middle and 1 at the sides: with height 70 and noise 0.5, the
        // crest stands 12.25 pixels high behind the road and 35 at the edges.
        outline.push_back({static_cast<float>(x), horizon - height * n * (0.35f + 0.65f * valley)});
    }
    outline.push_back({static_cast<float>(image.width), static_cast<float>(horizon) + 1});
    Mask ridge = MakeMask(image.width, image.height);
    AddPolygon(ridge, outline);
    Mask lit = ridge;   // a thin rim of light along the crest
    for (int y = image.height - 1; y >= 2; --y)
        for (int x = 0; x < image.width; ++x) {
            size_t i = static_cast<size_t>(y) * image.width + x;
            // What is covered here but not two rows higher is the crest, about two rows thick. The
            // clamp drops the negative values below the base. Rows 0 and 1 keep the plain ridge
            // cover, so a ridge must stay below them.
            lit.cover[i] = std::max(0.0f, ridge.cover[i] - ridge.cover[i - 2 * image.width]);
        }
    PaintMask(image, ridge, colour);
    AddMask(image, lit, rim, 0.5f);
}

static void DrawFloor(RgbImage& image, const Theme& theme, int horizon)
{
    const GradientStop floor[] = {{0.0f, Mix(theme.ground, theme.horizonGlow, 0.35f)},
                                  {0.25f, theme.ground},
                                  {1.0f, Scale(theme.ground, 0.5f)}};
    FillRows(image, floor, horizon, image.height);
    Mask lines = MakeMask(image.width, image.height);
    float middle = image.width / 2.0f;
    // Lines fan out from the vanishing point and end 40 rows below the picture, so their ends stay
    // out of sight.
    for (int i = -gridColumns; i <= gridColumns; ++i)
        AddLine(lines, {middle, static_cast<float>(horizon)},
                {middle + i * 140.0f, image.height + 40.0f}, 1.6f);
    for (int i = 0; i < gridRows; ++i) {
        // Depth grows with the square of i, which packs the lines towards the horizon. For a
        // horizon at 300, i = 0 and 1 give rows 550 and 483, below the picture and skipped; i = 2
        // gives row 401 and i = 13 row 304.
        float depth = 0.6f + i * i * 0.22f;
        float y = horizon + gridEyeHeight / depth;
        if (y < image.height) AddLine(lines, {0.0f, y}, {static_cast<float>(image.width), y}, 1.6f);
    }
    // The fade must come before the blur below, so that the glow weakens along with the lines.
    // Full strength is reached 60 rows under the horizon.
    for (int y = horizon; y < image.height; ++y)   // haze: lines fade towards the horizon
        for (int x = 0; x < image.width; ++x)
            lines.cover[static_cast<size_t>(y) * image.width + x] *= std::min(
                1.0f, (y - horizon) / 60.0f);
    AddMask(image, BlurMask(lines, 3), theme.grid, 0.8f);
    PaintMask(image, lines, Mix(theme.grid, Rgb8(255, 255, 255), 0.3f), 0.85f);
}

// The road: a dark band to the vanishing point with glowing edges and a dashed middle line.
static void DrawRoad(RgbImage& image, const Theme& theme, int horizon)
{
    float middle = image.width / 2.0f, bottom = static_cast<float>(image.height);
    float halfBottom = 230.0f, halfTop = 3.0f;
    // Corners run clockwise from the top left; the edge lines below rely on this order, joining 0
    // to 3 and 1 to 2.
    const Point band[] = {{middle - halfTop, static_cast<float>(horizon)},
                          {middle + halfTop, static_cast<float>(horizon)},
                          {middle + halfBottom, bottom},
                          {middle - halfBottom, bottom}};
    Mask road = MakeMask(image.width, image.height);
    AddPolygon(road, band);
    PaintMask(image, road, Scale(theme.ground, 0.6f), 0.92f);
    Mask edges = MakeMask(image.width, image.height);
    AddLine(edges, band[0], band[3], 3.0f);
    AddLine(edges, band[1], band[2], 3.0f);
    for (int i = 0; i < 9; ++i) {   // dashes, equally long on the ground, shorter far away
        float d0 = 0.7f + i * 1.4f, d1 = d0 + 0.6f;
        // The greater depth lies higher in the picture, so d1 gives the dash's top. For a horizon
        // at 300, i = 0 starts at row 485 and is skipped, while i = 1 runs from row 389 to 414 and
        // is about 3 pixels wide.
        float y0 = horizon + gridEyeHeight * 1.6f / d1, y1 = horizon + gridEyeHeight * 1.6f / d0;
        if (y0 < bottom)
            AddLine(edges, {middle, y0}, {middle, std::min(y1, bottom)},
                    std::max(1.0f, (y0 - horizon) / 30.0f));
    }
    AddMask(image, BlurMask(edges, 4), theme.accent, 0.7f);
    PaintMask(image, edges, Mix(theme.accent, Rgb8(255, 255, 255), 0.5f));
}

// Layers go from back to front. The floor must follow the sun and ridges, because its fill hides
// the halo and ridge base below the horizon. The higher far ridge comes before the near one, and
// the two seeds give them different outlines.
RgbImage MakeBackdrop(const Theme& theme, const BackdropLayout& layout)
{
    RgbImage image = MakeImage(pictureWidth, pictureHeight, theme.skyTop);
    DrawSky(image, theme, layout.horizon);
    if (layout.stars) DrawStars(image, layout.horizon);
    if (layout.sunRadius > 0.0f) DrawSun(image, theme, layout);
    DrawRidge(image, layout.horizon, 70.0f, 11, theme.ridgeFar, theme.horizonHot);
    DrawRidge(image, layout.horizon, 40.0f, 12, theme.ridgeNear, theme.horizonGlow);
    DrawFloor(image, theme, layout.horizon);
    if (layout.road) DrawRoad(image, theme, layout.horizon);
    return image;
}
