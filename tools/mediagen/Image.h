// SPDX-License-Identifier: MIT
// Working pictures of the generator: a colour image and coverage masks of the same size, and the
// few compositing operations the pictures are built from. Colours are display values from 0 to 1;
// they are clamped only when a picture is written out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct Rgb {
    float r, g, b;
};

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;   // row-major, top row first
};

// Coverage from 0 (untouched) to 1 (fully covered), one value per pixel of the image it is for.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> cover;   // row-major, top row first
};

struct GradientStop {
    float at;   // position from 0 to 1, stops in increasing order
    Rgb colour;
};

// A pixel rectangle, right and bottom exclusive; empty when right <= left or bottom <= top.
struct PixelBox {
    int left, top, right, bottom;
};

constexpr Rgb Rgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb a, float factor);
Rgb SampleGradient(std::span<const GradientStop> stops, float at);

RgbImage MakeImage(int width, int height, Rgb fill);
Mask MakeMask(int width, int height);

// Fills rows top..bottom-1 with the gradient, at = 0 on row top and 1 on row bottom - 1.
void FillRows(RgbImage& image, std::span<const GradientStop> stops, int top, int bottom);

// Blends colour over the image through the mask, scaled by opacity.
void PaintMask(RgbImage& image, const Mask& mask, Rgb colour, float opacity = 1.0f);
// The same with a vertical gradient, at = 0 on row top and 1 on row bottom (clamped beyond).
void PaintMaskGradient(RgbImage& image, const Mask& mask, std::span<const GradientStop> stops,
                       float top, float bottom, float opacity = 1.0f);
// Blends colourAt(x, y) over the image through the mask, for shading that varies freely.
template <typename ColourAt>
void PaintMaskWith(RgbImage& image, const Mask& mask, ColourAt colourAt, float opacity = 1.0f)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            size_t i = static_cast<size_t>(y) * image.width + x;
            float a = mask.cover[i] * opacity;
            if (a > 0.0f) image.pixels[i] = Mix(image.pixels[i], colourAt(x, y), a);
        }
    }
}
// Adds light: colour times coverage times strength, for glows.
void AddMask(RgbImage& image, const Mask& mask, Rgb colour, float strength);

// Gaussian-like blur: three box passes of the given radius in each direction.
Mask BlurMask(const Mask& mask, int radius);
// Grows the covered area by radius pixels (maximum over a disc).
Mask DilateMask(const Mask& mask, int radius);
// into = max(into, other) and into = into * (1 - other).
void UniteMask(Mask& into, const Mask& other);
void CutMask(Mask& into, const Mask& other);
void ScaleMask(Mask& mask, float factor);
// The smallest box holding every pixel with coverage above zero.
PixelBox MaskBounds(const Mask& mask);
