// SPDX-License-Identifier: MIT
#include "tools/mediagen/Ornaments.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "tools/mediagen/Noise.h"
#include "tools/mediagen/Shapes.h"

// Draws decorations straight onto a picture. Each drawing collects shapes in masks as large as the
// image, then paints the masks from back to front, so the order of the paint calls decides what
// stays visible. Variation comes from HashUnit rather than a running random generator, so the same
// seed and image size give the same result. Sizes are in pixels, y runs downwards, and nothing is
// kept between calls.
constexpr float pi = 3.14159265f;

void DrawConfetti(RgbImage& image, int pieces, uint32_t seed)
{
    const Rgb colours[] = {Rgb8(255, 214, 60),  Rgb8(255, 80, 160),  Rgb8(80, 220, 255),
                           Rgb8(120, 255, 140), Rgb8(255, 255, 255), Rgb8(255, 120, 40)};
    for (int i = 0; i < pieces; ++i) {
        // The second argument picks the property, so piece i looks the same however many pieces
        // are drawn.
        float x = HashUnit(i, 0, seed) * image.width, y = HashUnit(i, 1, seed) * image.height;
        float angle = HashUnit(i, 2, seed) * pi, w = 3.0f + 4.0f * HashUnit(i, 3, seed),
              h = w * 0.45f;
        float c = std::cos(angle), s = std::sin(angle);
        const Point corners[] = {{x - c * w + s * h, y - s * w - c * h},
                                 {x + c * w + s * h, y + s * w - c * h},
                                 {x + c * w - s * h, y + s * w + c * h},
                                 {x - c * w - s * h, y - s * w + c * h}};
        Mask piece = MakeMask(image.width, image.height);
        AddPolygon(piece, corners);
        Rgb colour = colours[static_cast<int>(HashUnit(i, 4, seed) * std::size(colours)) %
                             std::size(colours)];
        PaintMask(image, piece, colour, 0.55f + 0.45f * HashUnit(i, 5, seed));
    }
}

// Proportions of the cup, as fractions of its height.
constexpr float cupRimHalf = 0.32f;   // half the width of the rim
constexpr float cupBowlDepth = 0.5f;
constexpr float cupStemHalf = 0.045f;
constexpr float cupFootHalf = 0.2f;
constexpr float cupPlinth = 0.14f;   // the dark block under the foot

// The outline of bowl, stem and foot, right half first and then mirrored.
static std::vector<Point> CupOutline(float cx, float bottom, float h)
{
    float rimY = bottom - h, footBottom = bottom - h * cupPlinth;
    std::vector<Point> right;
    for (int i = 0; i <= 16; ++i) {
        float t = i / 16.0f;
        // The half width runs from 0.32 h at the rim to the stem's 0.045 h, so bowl and stem meet
        // without a step. For h = 200 it narrows from 64 to 9 pixels over 100 rows.
        float half = h * cupRimHalf * std::cos(t * pi / 2) * (1 - 0.15f * t) + h * cupStemHalf * t;
        right.push_back({cx + half, rimY + h * cupBowlDepth * std::sin(t * pi / 2)});
    }
    right.push_back({cx + h * cupStemHalf, footBottom - h * 0.12f});
    right.push_back({cx + h * 0.1f, footBottom - h * 0.05f});
    right.push_back({cx + h * cupFootHalf, footBottom - h * 0.04f});
    right.push_back({cx + h * cupFootHalf, footBottom});
    std::vector<Point> outline = right;
    // Walking the right half backwards keeps the outline one loop, from the foot up to the left
    // rim; in forward order it would cross itself.
    for (auto p = right.rbegin(); p != right.rend(); ++p) outline.push_back({2 * cx - p->x, p->y});
    return outline;
}

static void AddHandles(Mask& cup, float cx, float bottom, float h)
{
    float y = bottom - h * 0.8f;
    for (float side : {-1.0f, 1.0f}) {
        Mask ring = MakeMask(cup.width, cup.height), hole = MakeMask(cup.width, cup.height);
        AddEllipse(ring, cx + side * h * 0.31f, y, h * 0.13f, h * 0.15f);
        AddEllipse(hole, cx + side * h * 0.31f, y, h * 0.085f, h * 0.105f);
        // The hole is cut from the ring before the union; cut from the cup, it would also take
        // away the bowl where the two overlap.
        CutMask(ring, hole);
        UniteMask(cup, ring);
    }
}

void DrawTrophy(RgbImage& image, float centreX, float bottom, float height)
{
    Mask cup = MakeMask(image.width, image.height);
    AddPolygon(cup, CupOutline(centreX, bottom, height));
    AddHandles(cup, centreX, bottom, height);
    AddEllipse(cup, centreX, bottom - height * 0.28f, height * 0.07f,
               height * 0.035f);   // knot on the stem
    float half = height * cupRimHalf;
    auto gold = [&](int x, int y) {   // metal lit from the upper left: a bright band left of middle
        float u = (x - centreX) / half;
        float light = std::exp(-(u + 0.35f) * (u + 0.35f) * 6.0f) +
                      0.25f * std::exp(-(u - 0.6f) * (u - 0.6f) * 20.0f);
        float v = (y - (bottom - height)) / height;
        return Mix(Mix(Rgb8(120, 64, 8), Rgb8(236, 170, 40), 0.4f + 0.3f * (1 - v)),
                   Rgb8(255, 250, 210), light * 0.8f);
    };
    // The glow adds light, so it goes first: laid on later, it would brighten the gold too. The
    // dark copy, 2 pixels larger, then shows only as an outline round the cup.
    AddMask(image, BlurMask(cup, 18), Rgb8(255, 190, 60), 0.6f);
    PaintMask(image, DilateMask(cup, 2), Rgb8(40, 20, 4));
    PaintMaskWith(image, cup, gold);
    Mask rim = MakeMask(image.width, image.height), inside = MakeMask(image.width, image.height);
    AddEllipse(rim, centreX, bottom - height, half, height * 0.05f);
    // For height 200 the rim has radii 64 and 10 and the opening 59 and 7, set 1 pixel lower,
    // which leaves a lip of 4 pixels at the back and 2 at the front.
    AddEllipse(inside, centreX, bottom - height + 1, half - 5, height * 0.05f - 3);
    PaintMask(image, rim, Rgb8(255, 236, 160));
    PaintMask(image, inside, Rgb8(110, 60, 10));
    Mask plinth = MakeMask(image.width, image.height), plate = MakeMask(image.width, image.height);
    float plinthTop = bottom - height * cupPlinth;
    AddRoundedBox(plinth, centreX - height * 0.26f, plinthTop, centreX + height * 0.26f, bottom,
                  4.0f);
    AddRoundedBox(plate, centreX - height * 0.13f, plinthTop + height * 0.035f,
                  centreX + height * 0.13f, bottom - height * 0.035f, 2.0f);
    PaintMask(image, plinth, Rgb8(34, 22, 34));
    PaintMaskWith(image, plate, gold);
}

void DrawRays(RgbImage& image, float centreX, float centreY, Rgb colour)
{
    Mask rays = MakeMask(image.width, image.height);
    constexpr int rayCount = 18;
    for (int i = 0; i < rayCount; ++i) {
        float a0 = (i + 0.0f) / rayCount * 2 * pi, a1 = (i + 0.45f) / rayCount * 2 * pi;
        const Point wedge[] = {{centreX, centreY},
                               {centreX + 700 * std::cos(a0), centreY + 700 * std::sin(a0)},
                               {centreX + 700 * std::cos(a1), centreY + 700 * std::sin(a1)}};
        AddPolygon(rays, wedge);
    }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float dx = x - centreX, dy = y - centreY;
            // Fades the rays with distance: about 0.61 remains at 230 pixels and 0.01 at 700, so
            // the far ends of the wedges hardly show.
            rays.cover[static_cast<size_t>(y) * image.width + x] *= std::exp(-(dx * dx + dy * dy) /
                                                                             (2 * 230.0f * 230.0f));
        }
    AddMask(image, BlurMask(rays, 2), colour, 0.35f);
}

void DrawFlag(RgbImage& image, float left, float top, float width, float height)
{
    constexpr int columns = 8, rows = 5;
    auto at = [&](int i, int j) {   // corner (i, j) of the waving cloth
        float u = static_cast<float>(i) / columns;
        // The final factor u holds the cloth still at the pole and lets the wave grow towards the
        // free end. Neighbouring cells ask for the same corners, so they meet.
        return Point{left + u * width,
                     top + j * height / rows + std::sin(u * 2.4f * pi) * height * 0.12f * u};
    };
    Mask pole = MakeMask(image.width, image.height);
    AddLine(pole, {left - 2, top - 8}, {left - 2, top + height * 1.8f}, 5.0f);
    PaintMask(image, pole, Rgb8(210, 214, 226));
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            const Point cell[] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            Mask m = MakeMask(image.width, image.height);
            AddPolygon(m, cell);
            float shade = 0.75f + 0.25f * std::cos(static_cast<float>(i) / columns * 2.4f * pi);
            PaintMask(image, m, (i + j) % 2 ? Rgb8(20, 20, 28) : Scale(Rgb8(250, 250, 255), shade));
        }
}

// One crack: a jagged line leaving the centre at an angle, forking once.
static void AddCrack(Mask& mask, Point from, float angle, float length, int depth, uint32_t seed,
                     int id)
{
    Point p = from;
    int steps = 7;
    for (int s = 0; s < steps; ++s) {
        // Jitter of up to 0.35 radians is taken from the first angle, not the last segment's, so
        // the crack keeps its heading.
        float a = angle + (HashUnit(id, s, seed) - 0.5f) * 0.7f;
        Point q = {p.x + std::cos(a) * length / steps, p.y + std::sin(a) * length / steps};
        AddLine(mask, p, q, 1.8f - 0.15f * s);
        // The fork leaves the end of the fourth segment with depth one lower, which ends the
        // recursion; index 99 lies outside the steps 0 to 6.
        if (depth > 0 && s == 3)
            AddCrack(mask, q, angle + (HashUnit(id, 99, seed) - 0.5f) * 1.4f, length * 0.45f,
                     depth - 1, seed, id * 31 + 7);
        p = q;
    }
}

void DrawCracks(RgbImage& image, float centreX, float centreY, uint32_t seed)
{
    Mask cracks = MakeMask(image.width, image.height);
    constexpr int crackCount = 11;
    for (int i = 0; i < crackCount; ++i) {
        // Jitter covers at most 0.6 of a share of about 33 degrees, so neighbouring cracks start
        // at least 13 degrees apart.
        float angle = (i + HashUnit(i, 50, seed) * 0.6f) / crackCount * 2 * pi;
        AddCrack(cracks, {centreX, centreY}, angle, 160.0f + 220.0f * HashUnit(i, 51, seed), 1,
                 seed, i);
    }
    for (float r : {22.0f, 48.0f}) {   // rings of the impact
        Mask ring = MakeMask(image.width, image.height), hole = MakeMask(image.width, image.height);
        AddEllipse(ring, centreX, centreY, r + 1, r * 0.9f + 1);
        AddEllipse(hole, centreX, centreY, r - 0.4f, r * 0.9f - 0.4f);
        CutMask(ring, hole);
        UniteMask(cracks, ring);
    }
    // The soft shadow goes under the pale lines; in the other order it would dull them.
    PaintMask(image, BlurMask(cracks, 2), Rgb8(0, 0, 0), 0.5f);
    PaintMask(image, cracks, Rgb8(235, 240, 255), 0.75f);
}
