// SPDX-License-Identifier: MIT
// Presentation cost: converting the 8-bit back buffer through the palette into the hidden page
// (SDL's streaming texture), against a plain copy of a frame of the page's size. Runs on SDL's
// dummy video driver. The upload reports its time as a multiple of the copy's in the same run
// (counter "timesCopy"); the goal is at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/Present.h"

namespace {

constexpr size_t pageBytes = size_t{displayWidth} * displayHeight * displayPixelBytes;

// Nanoseconds per copy, measured by the copy benchmark for the upload's ratio.
double copyNanoseconds = 0.0;

bool SetUpEightBitDisplay()
{
    static bool ready = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        Display* display = StartFramework("Velmora benchmark");
        ModeRecord mode = {};
        if (display == nullptr || !FindDisplayMode(&mode, displayWidth, displayHeight, 8) ||
            !SetDisplayMode(&mode, 1, 2, 1)) {
            return false;
        }
        DrawingSurface* surface = CurrentSurface(display);
        PaletteEntry palette[paletteSize];
        for (int i = 0; i < paletteSize; ++i) {
            palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
        }
        SetPalette(surface, palette, paletteSize, 0);
        RealizePalette(display, paletteSize, 0, 0);
        int bytes = surface->rowBytes * surface->height;
        for (int i = 0; i < bytes; ++i) surface->pixels[i] = uint8_t(i * 13);
        return true;
    }();
    return ready;
}

template <typename Body>
double TimedLoop(benchmark::State& state, Body body)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0.0;
}

void BM_CopyFrame(benchmark::State& state)
{
    std::vector<uint8_t> from(pageBytes, 1);
    std::vector<uint8_t> to(pageBytes, 0);
    copyNanoseconds = TimedLoop(state, [&] {
        std::memcpy(to.data(), from.data(), pageBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pageBytes));
}
BENCHMARK(BM_CopyFrame);

void BM_UploadEightBitFrame(benchmark::State& state)
{
    if (!SetUpEightBitDisplay()) {
        state.SkipWithError("no dummy display");
        return;
    }
    double nanoseconds = TimedLoop(state, [] {
        UploadFrame();
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pageBytes));
    if (copyNanoseconds > 0.0) state.counters["timesCopy"] = nanoseconds / copyNanoseconds;
}
BENCHMARK(BM_UploadEightBitFrame);

}   // namespace
