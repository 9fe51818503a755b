// SPDX-License-Identifier: MIT
// Screenshot cost, split where the game splits it: the copy of the back buffer that F12 makes on
// the game's thread (BM_ScreenshotCopy), and the PNG encoding the writer thread does
// (BM_ScreenshotEncode, into /dev/null, so without the disk). The frames are the game's own
// pictures: the race background (8 bits) and the first menu picture (16 bits). The counter
// "ofPass" is the wall-clock time as a share of one pass at the default 30 passes per second:
// the copy must stay far below 0.01; the encoding, a large share of a pass or more, is what the
// writer thread keeps out of the game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/Platform.h"
#include "platform/sdl/Present.h"
#include "platform/sdl/Screenshot.h"

namespace {

constexpr double passesPerSecond = 30;

// The back buffers, one per depth, and the palette of the 8-bit one.
alignas(16) uint8_t surfacePixels[2][displayWidth * displayHeight * maxBytesPerPixel];
DrawingSurface surfaces[2];
uint32_t palette[paletteSize];
ScreenshotFrame frame;

// A back buffer of the given depth holding one of the game's pictures, or null without data.
const DrawingSurface* SurfaceWithPicture(int bits)
{
    const int which = bits == 8 ? 0 : 1;
    DrawingSurface* surface = &surfaces[which];
    if (surface->pixels != nullptr) return surface;
    std::FILE* probe = OpenGameFile("bitmaps\\Startup.bmp", "rb");
    if (probe == nullptr && chdir(VELMORA_DATA_DIR) == 0)
        probe = OpenGameFile("bitmaps\\Startup.bmp", "rb");
    if (probe == nullptr) return nullptr;
    std::fclose(probe);
    Picture* picture = LoadPicture(bits == 8 ? "bitmaps\\backgr1.bmp" : "bitmaps\\Main1.bmp", 1);
    if (picture == nullptr) return nullptr;
    surface->width = displayWidth;
    surface->height = displayHeight;
    surface->bitsPerPixel = bits;
    surface->rowBytes = displayWidth * (bits / 8);
    surface->pixels = surfacePixels[which];
    PutPicture(surface, 0, 0, picture, 0);
    if (bits == 8) {
        for (int i = 0; i < paletteSize; ++i) palette[i] = ArgbFromPalette(picture->palette[i]);
    }
    FreePicture(picture);
    return surface;
}

// Runs body once per iteration and reports the mean wall-clock time of one as a share of a
// pass (counter "ofPass").
template <typename Body>
void TimeAgainstPass(benchmark::State& state, Body body)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    double perIteration = state.iterations() > 0
                              ? elapsed.count() / static_cast<double>(state.iterations())
                              : 0;
    state.counters["ofPass"] = perIteration * passesPerSecond;
}

void BM_ScreenshotCopy(benchmark::State& state)
{
    const DrawingSurface* surface = SurfaceWithPicture(static_cast<int>(state.range(0)));
    if (surface == nullptr) {
        state.SkipWithError("no data folder");
        return;
    }
    TimeAgainstPass(state, [&] {
        benchmark::DoNotOptimize(CopyScreenshotFrame(surface, palette, &frame));
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_ScreenshotCopy)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_ScreenshotEncode(benchmark::State& state)
{
    const DrawingSurface* surface = SurfaceWithPicture(static_cast<int>(state.range(0)));
    std::FILE* sink = std::fopen("/dev/null", "wb");
    if (surface == nullptr || sink == nullptr || !CopyScreenshotFrame(surface, palette, &frame)) {
        if (sink != nullptr) std::fclose(sink);
        state.SkipWithError("no data folder");
        return;
    }
    TimeAgainstPass(state, [&] { benchmark::DoNotOptimize(WriteScreenshotPng(sink, &frame)); });
    std::fclose(sink);
}
BENCHMARK(BM_ScreenshotEncode)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}   // namespace
