// SPDX-License-Identifier: MIT
// Presentation cost: converting the 8-bit back buffer through the palette into the hidden page
// (SDL's streaming texture), against a plain copy of a frame of the page's size. Runs on SDL's
// dummy video driver. The upload reports its time as a multiple of the copy's in the same run
// (counter "timesCopy").
//
// BM_ConvertIntoColdPage decides how the conversion is done: each way of converting and a plain
// copy of a 640 x 480 x 4 frame are timed in turn, each into a destination put out of the caches
// first (the page the display read a frame ago is no longer in them), and "timesCopy" is the
// ratio of the two sums. The goal is at most 1.2. Argument: 0 the one-pixel loop the game had
// first, 1 eight pixels a step with a table read each (the way every processor has), 2 what
// the page flip uses (64 pixels a step with byte permutes where the processor has AVX-512 VBMI,
// counter "wide" 1; else the same as 1), 3 SDL's own blit from an 8-bit surface.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// ---- The ways of converting, into a page out of the caches ----------------------------------

constexpr size_t cacheLine = 64;

// A buffer aligned as a locked page is.
struct AlignedBuffer {
    uint8_t* bytes;
    explicit AlignedBuffer(size_t size)
        : bytes(static_cast<uint8_t*>(std::aligned_alloc(cacheLine, size)))
    {
        std::memset(bytes, 0, size);
    }
    ~AlignedBuffer() { std::free(bytes); }
};

// Writes the destination's lines back and drops them from every cache.
void PutOutOfCache(const uint8_t* bytes, size_t size)
{
#if defined(__SSE2__)
    for (size_t i = 0; i < size; i += cacheLine) _mm_clflush(bytes + i);
    _mm_mfence();
#else
    (void)bytes;
    (void)size;
#endif
}

double ThreadNanoseconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

// The conversion the game shipped with first: one pixel a step.
void ConvertOnePixelAStep(const uint8_t* src, const uint32_t* palette, uint8_t* dst)
{
    for (int y = 0; y < displayHeight; ++y) {
        const uint8_t* in = src + y * displayWidth;
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + y * displayWidth * displayPixelBytes);
        for (int x = 0; x < displayWidth; ++x) out[x] = palette[in[x]];
    }
}

struct SdlBlit {
    SDL_Surface* from = nullptr;
    SDL_Surface* to = nullptr;
    SdlBlit(uint8_t* src, const uint32_t* palette, uint8_t* dst)
    {
        from = SDL_CreateRGBSurfaceWithFormatFrom(src, displayWidth, displayHeight, 8, displayWidth,
                                                  SDL_PIXELFORMAT_INDEX8);
        to = SDL_CreateRGBSurfaceWithFormatFrom(dst, displayWidth, displayHeight, 32,
                                                displayWidth * displayPixelBytes,
                                                SDL_PIXELFORMAT_ARGB8888);
        SDL_Color colours[paletteSize];
        for (int i = 0; i < paletteSize; ++i) {
            colours[i] = {uint8_t(palette[i] >> 16), uint8_t(palette[i] >> 8), uint8_t(palette[i]),
                          255};
        }
        if (from != nullptr) SDL_SetPaletteColors(from->format->palette, colours, 0, paletteSize);
    }
    ~SdlBlit()
    {
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
    }
    bool Blit()
    {
        SDL_Rect all = {0, 0, displayWidth, displayHeight};
        SDL_Rect where = all;
        return from != nullptr && to != nullptr && SDL_LowerBlit(from, &all, to, &where) == 0;
    }
};

void BM_ConvertIntoColdPage(benchmark::State& state)
{
    const int way = static_cast<int>(state.range(0));
    std::vector<uint8_t> src(size_t{displayWidth} * displayHeight);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 13 + i / 640);
    uint32_t palette[paletteSize];
    for (int i = 0; i < paletteSize; ++i) palette[i] = 0xFF000000u | (i * 0x030507u);
    AlignedBuffer copyFrom(pageBytes), copyTo(pageBytes), page(pageBytes);
    std::memset(copyFrom.bytes, 1, pageBytes);
    SdlBlit blit(src.data(), palette, page.bytes);
    const int rowBytes = displayWidth * displayPixelBytes;
    double copyTime = 0, convertTime = 0;
    for (auto _ : state) {
        PutOutOfCache(copyTo.bytes, pageBytes);
        double start = ThreadNanoseconds();
        std::memcpy(copyTo.bytes, copyFrom.bytes, pageBytes);
        benchmark::ClobberMemory();
        copyTime += ThreadNanoseconds() - start;

        PutOutOfCache(page.bytes, pageBytes);
        start = ThreadNanoseconds();
        switch (way) {
            case 0: ConvertOnePixelAStep(src.data(), palette, page.bytes); break;
            case 1:
                ConvertIndexedRowsEightAStep(src.data(), displayWidth, palette, page.bytes,
                                             rowBytes, displayWidth, displayHeight);
                break;
            case 2:
                ConvertIndexedRows(src.data(), displayWidth, palette, page.bytes, rowBytes,
                                   displayWidth, displayHeight);
                break;
            default:
                if (!blit.Blit()) {
                    state.SkipWithError(SDL_GetError());
                    return;
                }
        }
        benchmark::ClobberMemory();
        convertTime += ThreadNanoseconds() - start;
    }
    if (copyTime > 0) {
        state.counters["timesCopy"] = convertTime / copyTime;
        state.counters["copyMicroseconds"] = copyTime / state.iterations() / 1e3;
        state.counters["convertMicroseconds"] = convertTime / state.iterations() / 1e3;
    }
    if (way == 2) state.counters["wide"] = WideConversionAvailable() ? 1 : 0;
}
BENCHMARK(BM_ConvertIntoColdPage)->DenseRange(0, 3)->MinTime(1.0);

}   // namespace
