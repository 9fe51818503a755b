// SPDX-License-Identifier: MIT
// The 8-bit back buffer through the palette into 32-bit pixels (see Present.h).
//
// Two ways give the same pixels: eight pixels a step with one table read each, which every
// machine has, and sixty-four a step with byte permutes, where the processor has AVX-512 VBMI.
// The wide way keeps the palette as four 256-byte tables, one per channel, and looks
// up all 64 pixels of a channel with two 128-byte permutes and a blend on the index's top bit;
// interleaving the channels then gives the pixels. The page flip's conversion costs no more than
// a plain copy of the page that way, where the table reads cost about twice a copy.
// The choice is made once, from what the processor says it has.
#include <bit>
#include <cstring>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELMORA_WIDE_CONVERSION 1
#endif

#include "platform/sdl/Present.h"

namespace {

constexpr int pixelsPerStep = 8;   // one 8-byte load of palette indices

// Four pixels of palette indices (the low bytes of indices first) through the palette.
inline void LookUpFour(uint32_t indices, const uint32_t* palette, uint32_t* out)
{
    out[0] = palette[indices & 0xFF];
    out[1] = palette[(indices >> 8) & 0xFF];
    out[2] = palette[(indices >> 16) & 0xFF];
    out[3] = palette[indices >> 24];
}

constexpr bool littleEndian = std::endian::native == std::endian::little;

// Eight pixels a step, read with one load; the loads need no alignment.
void ConvertIndexedRow(const uint8_t* in, const uint32_t* palette, uint32_t* out, int32_t width)
{
    int32_t x = 0;
    for (; littleEndian && x + pixelsPerStep <= width; x += pixelsPerStep) {
        uint64_t eight;
        std::memcpy(&eight, in + x, sizeof eight);
        LookUpFour(static_cast<uint32_t>(eight), palette, out + x);
        LookUpFour(static_cast<uint32_t>(eight >> 32), palette, out + x + 4);
    }
    for (; x < width; ++x) out[x] = palette[in[x]];
}

#if defined(VELMORA_WIDE_CONVERSION)
#define VELMORA_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

constexpr int widePixels = 64;   // one 64-byte load of palette indices
constexpr int channels = 4;      // blue, green, red, alpha

// The masked forms of some intrinsics, with every lane enabled: GCC 12 warns of the undefined
// value in the plain forms.
constexpr __mmask16 allDwords = 0xFFFF;
constexpr __mmask64 allBytes = ~__mmask64{0};

// The palette's blue, green, red and alpha bytes as four tables of 256, each in four registers.
struct ChannelTables {
    __m512i quarter[channels][4];
};

VELMORA_WIDE_TARGET ChannelTables SplitPalette(const uint32_t* palette)
{
    constexpr int entriesPerLoad = 16;
    alignas(64) uint8_t bytes[channels][paletteSize];
    for (int i = 0; i < paletteSize; i += entriesPerLoad) {
        const __m512i entries = _mm512_loadu_si512(palette + i);
        for (int c = 0; c < channels; ++c) {
            const __m512i shifted = _mm512_maskz_srli_epi32(allDwords, entries, 8 * c);
            _mm_store_si128(reinterpret_cast<__m128i*>(bytes[c] + i),
                            _mm512_maskz_cvtepi32_epi8(allDwords, shifted));
        }
    }
    ChannelTables tables;
    for (int c = 0; c < channels; ++c) {
        for (int q = 0; q < 4; ++q) tables.quarter[c][q] = _mm512_load_si512(bytes[c] + 64 * q);
    }
    return tables;
}

// One channel of 64 pixels: the low 128 entries or the high, chosen by the index's top bit.
VELMORA_WIDE_TARGET inline __m512i LookUpChannel(const __m512i* quarter, __m512i indices,
                                                 __mmask64 high)
{
    const __m512i low = _mm512_permutex2var_epi8(quarter[0], indices, quarter[1]);
    const __m512i top = _mm512_permutex2var_epi8(quarter[2], indices, quarter[3]);
    return _mm512_mask_blend_epi8(high, low, top);
}

// The unpacks below interleave within each 128-bit lane, so the indices are first put in the
// order that makes their results whole runs of 16 pixels: byte 16L + 4j + k of the shuffled
// indices is pixel 16j + 4L + k.
VELMORA_WIDE_TARGET __m512i LaneOrder()
{
    alignas(64) uint8_t order[widePixels];
    for (int lane = 0; lane < 4; ++lane) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) order[16 * lane + 4 * j + k] = 16 * j + 4 * lane + k;
        }
    }
    return _mm512_load_si512(order);
}

// Whole steps of 64 pixels: width is a multiple of 64.
VELMORA_WIDE_TARGET void ConvertWideRow(const uint8_t* in, const ChannelTables& tables,
                                        __m512i laneOrder, uint32_t* out, int32_t width)
{
    for (int32_t x = 0; x < width; x += widePixels) {
        const __m512i indices = _mm512_maskz_permutexvar_epi8(allBytes, laneOrder,
                                                              _mm512_loadu_si512(in + x));
        const __mmask64 high = _mm512_movepi8_mask(indices);
        const __m512i blue = LookUpChannel(tables.quarter[0], indices, high);
        const __m512i green = LookUpChannel(tables.quarter[1], indices, high);
        const __m512i red = LookUpChannel(tables.quarter[2], indices, high);
        const __m512i alpha = LookUpChannel(tables.quarter[3], indices, high);
        const __m512i blueGreenLow = _mm512_unpacklo_epi8(blue, green);
        const __m512i blueGreenHigh = _mm512_unpackhi_epi8(blue, green);
        const __m512i redAlphaLow = _mm512_unpacklo_epi8(red, alpha);
        const __m512i redAlphaHigh = _mm512_unpackhi_epi8(red, alpha);
        _mm512_storeu_si512(out + x, _mm512_unpacklo_epi16(blueGreenLow, redAlphaLow));
        _mm512_storeu_si512(out + x + 16, _mm512_unpackhi_epi16(blueGreenLow, redAlphaLow));
        _mm512_storeu_si512(out + x + 32, _mm512_unpacklo_epi16(blueGreenHigh, redAlphaHigh));
        _mm512_storeu_si512(out + x + 48, _mm512_unpackhi_epi16(blueGreenHigh, redAlphaHigh));
    }
}

VELMORA_WIDE_TARGET void ConvertWideRows(const uint8_t* src, int32_t srcRowBytes,
                                         const uint32_t* palette, uint8_t* dst, int32_t dstRowBytes,
                                         int32_t width, int32_t height)
{
    const ChannelTables tables = SplitPalette(palette);
    const __m512i laneOrder = LaneOrder();
    const int32_t wholeSteps = width / widePixels * widePixels;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = src + static_cast<intptr_t>(y) * srcRowBytes;
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + static_cast<intptr_t>(y) * dstRowBytes);
        ConvertWideRow(in, tables, laneOrder, out, wholeSteps);
        ConvertIndexedRow(in + wholeSteps, palette, out + wholeSteps, width - wholeSteps);
    }
}

bool DetectWideConversion()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}
#endif

}   // namespace

bool WideConversionAvailable()
{
#if defined(VELMORA_WIDE_CONVERSION)
    static const bool available = DetectWideConversion();
    return available;
#else
    return false;
#endif
}

void ConvertIndexedRowsEightAStep(const uint8_t* src, int32_t srcRowBytes, const uint32_t* palette,
                                  uint8_t* dst, int32_t dstRowBytes, int32_t width, int32_t height)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = src + static_cast<intptr_t>(y) * srcRowBytes;
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + static_cast<intptr_t>(y) * dstRowBytes);
        ConvertIndexedRow(in, palette, out, width);
    }
}

void ConvertIndexedRows(const uint8_t* src, int32_t srcRowBytes, const uint32_t* palette,
                        uint8_t* dst, int32_t dstRowBytes, int32_t width, int32_t height)
{
#if defined(VELMORA_WIDE_CONVERSION)
    if (WideConversionAvailable()) {
        ConvertWideRows(src, srcRowBytes, palette, dst, dstRowBytes, width, height);
        return;
    }
#endif
    ConvertIndexedRowsEightAStep(src, srcRowBytes, palette, dst, dstRowBytes, width, height);
}
