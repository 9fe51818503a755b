// SPDX-License-Identifier: MIT
// Putting a full-screen picture onto the 640 x 480 back buffer, per format pair, on the row
// path the game uses and on the pixel-by-pixel reference.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/Pictures.h"
#include "platform/Platform.h"

namespace {

// Picture and surface share this size and meet at 0, 0, so a pass covers the whole surface.
constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

// The picture points into the vector beside it, so a copied BenchPicture would still point at the
// original's pixels.
struct BenchPicture {
    std::vector<uint8_t> pixels;
    Picture picture{};
    explicit BenchPicture(int bits)
    {
        picture.width = screenWidth;
        picture.height = screenHeight;
        picture.bitsPerPixel = bits;
        // Rounds a row up to a multiple of four bytes: 24 bits give 1920, already one, while a
        // width of 641 at 8 bits would give 644.
        picture.rowBytes = (screenWidth * bits / 8 + 3) / 4 * 4;
        pixels.resize(static_cast<size_t>(picture.rowBytes) * screenHeight);
        // As 31 is odd, any 256 consecutive bytes take all 256 values, so an 8-bit picture uses
        // every palette entry.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 31 + 7);
        for (int i = 0; i < paletteSize; ++i)
            picture.palette[i] = PaletteEntry{uint8_t(i), uint8_t(i * 3), uint8_t(i * 5), 0};
        picture.pixels = pixels.data();
    }
};

struct BenchSurface {
    std::vector<uint8_t> pixels;
    DrawingSurface surface{};
    explicit BenchSurface(int bits)
    {
        surface.width = screenWidth;
        surface.height = screenHeight;
        surface.bitsPerPixel = bits;
        surface.rowBytes = screenWidth * bits / 8;
        pixels.resize(static_cast<size_t>(surface.rowBytes) * screenHeight);
        // Taken only after the resize, which may move the buffer.
        surface.pixels = pixels.data();
    }
};

void BM_PutPicture(benchmark::State& state)
{
    // Both are built before the loop, so filling them is not timed.
    BenchPicture picture(static_cast<int>(state.range(0)));
    BenchSurface surface(static_cast<int>(state.range(1)));
    bool plain = state.range(2) != 0;
    for (auto _ : state) {
        if (plain) {
            PutPicturePlain(&surface.surface, 0, 0, &picture.picture);
        } else {
            PutPicture(&surface.surface, 0, 0, &picture.picture, 0);
        }
        benchmark::DoNotOptimize(surface.pixels.data());
        benchmark::ClobberMemory();
    }
    // Items are pixels, so rates compare across formats of different byte sizes.
    state.SetItemsProcessed(state.iterations() * screenWidth * screenHeight);
}

// Arguments: picture bits, surface bits, 1 for the reference path.
BENCHMARK(BM_PutPicture)
    ->ArgNames({"picture", "surface", "plain"})
    ->Args({8, 8, 0})
    ->Args({8, 16, 0})
    ->Args({16, 16, 0})
    ->Args({24, 16, 0})
    ->Args({24, 16, 1})
    ->Args({8, 16, 1});

}   // namespace
