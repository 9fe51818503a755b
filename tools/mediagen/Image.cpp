// SPDX-License-Identifier: MIT
#include "tools/mediagen/Image.h"

#include <algorithm>
#include <cmath>

// Builds pictures by blending colours through coverage masks, one float per pixel. A mask is made
// empty, filled or reshaped, then laid over an image by a painting function that reads both at the
// same index, so image and mask must have the same size. Blends leave a pixel alone where coverage
// times opacity is zero, and neither the resulting colours nor the blend weights are clamped here.
Rgb Mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb a, float factor) { return {a.r * factor, a.g * factor, a.b * factor}; }

// Needs at least one stop, in rising order; positions outside the stops take the colour of the
// nearest end.
Rgb SampleGradient(std::span<const GradientStop> stops, float at)
{
    if (at <= stops.front().at) return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (at <= stops[i].at) {
            // Earlier stops are already passed, so t lies above 0 and up to 1: between stops at
            // 0.2 and 0.6, position 0.3 gives t = 0.25.
            float span = stops[i].at - stops[i - 1].at;
            float t = span > 0.0f ? (at - stops[i - 1].at) / span : 1.0f;
            return Mix(stops[i - 1].colour, stops[i].colour, t);
        }
    }
    return stops.back().colour;
}

RgbImage MakeImage(int width, int height, Rgb fill)
{
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, fill);
    return image;
}

Mask MakeMask(int width, int height)
{
    Mask mask;
    mask.width = width;
    mask.height = height;
    mask.cover.assign(static_cast<size_t>(width) * height, 0.0f);
    return mask;
}

void FillRows(RgbImage& image, std::span<const GradientStop> stops, int top, int bottom)
{
    top = std::max(top, 0);
    int end = std::min(bottom, image.height);
    // The length comes from the unclipped bottom, so a gradient running past the image is cut off,
    // not squeezed. The minimum of 1 avoids dividing by zero for a single row.
    float rows = static_cast<float>(std::max(bottom - 1 - top, 1));
    for (int y = top; y < end; ++y) {
        Rgb colour = SampleGradient(stops, (y - top) / rows);
        std::fill_n(image.pixels.begin() + static_cast<size_t>(y) * image.width, image.width,
                    colour);
    }
}

void PaintMask(RgbImage& image, const Mask& mask, Rgb colour, float opacity)
{
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        float a = mask.cover[i] * opacity;
        if (a > 0.0f) image.pixels[i] = Mix(image.pixels[i], colour, a);
    }
}

void PaintMaskGradient(RgbImage& image, const Mask& mask, std::span<const GradientStop> stops,
                       float top, float bottom, float opacity)
{
    float height = std::max(bottom - top, 1.0f);
    for (int y = 0; y < image.height; ++y) {
        Rgb colour = SampleGradient(stops, std::clamp((y - top) / height, 0.0f, 1.0f));
        size_t row = static_cast<size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            float a = mask.cover[row + x] * opacity;
            if (a > 0.0f) image.pixels[row + x] = Mix(image.pixels[row + x], colour, a);
        }
    }
}

void AddMask(RgbImage& image, const Mask& mask, Rgb colour, float strength)
{
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        float a = mask.cover[i] * strength;
        if (a <= 0.0f) continue;
        Rgb& p = image.pixels[i];
        p = {p.r + colour.r * a, p.g + colour.g * a, p.b + colour.b * a};
    }
}

// One box pass along a line of count values spaced stride apart, edges held.
static void BoxPass(const float* in, float* out, int count, int stride, int radius)
{
    // The window holds the sum of 2 * radius + 1 samples and slides by adding one and dropping
    // one, so the cost per value does not grow with the radius. in and out must be separate, as
    // samples already passed are read again when they leave. With radius 1, 0 0 3 0 0 becomes 0 1
    // 1 1 0.
    float window = 0.0f;
    for (int i = -radius; i <= radius; ++i) window += in[std::clamp(i, 0, count - 1) * stride];
    float scale = 1.0f / (2 * radius + 1);
    for (int i = 0; i < count; ++i) {
        out[i * stride] = window * scale;
        window += in[std::min(i + radius + 1, count - 1) * stride];
        window -= in[std::max(i - radius, 0) * stride];
    }
}

Mask BlurMask(const Mask& mask, int radius)
{
    Mask a = mask;
    PixelBox box = MaskBounds(mask);
    if (radius <= 0 || box.right <= box.left) return a;
    // Three passes spread coverage by at most 3 * radius: only that window can change, and its
    // border stays zero, so holding the edge values there is the same as blurring everything.
    int reach = 3 * radius + 1;
    int left = std::max(box.left - reach, 0), right = std::min(box.right + reach, mask.width);
    int top = std::max(box.top - reach, 0), bottom = std::min(box.bottom + reach, mask.height);
    // a feeds b along rows and b feeds a along columns, so each pass ends with its result in a.
    // Both start as copies of the mask, which keeps the pixels outside the window right.
    Mask b = a;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = top; y < bottom; ++y) {
            size_t row = static_cast<size_t>(y) * a.width + left;
            BoxPass(&a.cover[row], &b.cover[row], right - left, 1, radius);
        }
        for (int x = left; x < right; ++x) {
            size_t column = static_cast<size_t>(top) * a.width + x;
            BoxPass(&b.cover[column], &a.cover[column], bottom - top, a.width, radius);
        }
    }
    return a;
}

Mask DilateMask(const Mask& mask, int radius)
{
    // Reads stay on mask and writes go to grown, so pixels already grown do not spread further.
    Mask grown = mask;
    PixelBox box = MaskBounds(mask);
    for (int y = std::max(box.top - radius, 0); y < std::min(box.bottom + radius, mask.height);
         ++y) {
        for (int x = std::max(box.left - radius, 0); x < std::min(box.right + radius, mask.width);
             ++x) {
            float best = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy) {
                int sy = y + dy;
                if (sy < 0 || sy >= mask.height) continue;
                // Half the disc's width on this row: for radius 2 it is 0, 1, 2, 1, 0 from top to
                // bottom.
                int reach = static_cast<int>(
                    std::sqrt(static_cast<float>(radius * radius - dy * dy)));
                for (int dx = -reach; dx <= reach; ++dx) {
                    int sx = x + dx;
                    if (sx >= 0 && sx < mask.width)
                        best = std::max(best,
                                        mask.cover[static_cast<size_t>(sy) * mask.width + sx]);
                }
            }
            grown.cover[static_cast<size_t>(y) * mask.width + x] = best;
        }
    }
    return grown;
}

void UniteMask(Mask& into, const Mask& other)
{
    // Taking the maximum keeps overlaps within range: 0.6 and 0.7 give 0.7, not 1.3.
    for (size_t i = 0; i < into.cover.size(); ++i)
        into.cover[i] = std::max(into.cover[i], other.cover[i]);
}

void CutMask(Mask& into, const Mask& other)
{
    for (size_t i = 0; i < into.cover.size(); ++i) into.cover[i] *= 1.0f - other.cover[i];
}

void ScaleMask(Mask& mask, float factor)
{
    for (float& c : mask.cover) c *= factor;
}

PixelBox MaskBounds(const Mask& mask)
{
    // Starts inside out, so a mask without coverage comes back with left = width and right = 0,
    // which reads as empty.
    PixelBox box{mask.width, mask.height, 0, 0};
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (mask.cover[static_cast<size_t>(y) * mask.width + x] <= 0.0f) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}
