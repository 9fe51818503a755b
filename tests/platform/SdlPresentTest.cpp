// SPDX-License-Identifier: MIT
// The conversion of the back buffer into the display's 32-bit pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl/Present.h"

namespace {

TEST(SdlPresent, Rgb565Widening)
{
    struct Case {
        uint16_t rgb565;
        uint32_t argb;
    };
    const Case cases[] = {
        {0x0000, 0xFF000000u}, {0xFFFF, 0xFFFFFFFFu}, {0xF800, 0xFFFF0000u}, {0x07E0, 0xFF00FF00u},
        {0x001F, 0xFF0000FFu}, {0x8410, 0xFF848284u}, {0x0821, 0xFF080408u},
    };
    for (const Case& c : cases) EXPECT_EQ(ArgbFromRgb565(c.rgb565), c.argb) << std::hex << c.rgb565;
}

TEST(SdlPresent, PaletteEntryIgnoresAlpha)
{
    EXPECT_EQ(ArgbFromPalette({0x12, 0x34, 0x56, 0x00}), 0xFF123456u);
    EXPECT_EQ(ArgbFromPalette({0xFF, 0x00, 0x80, 0x7F}), 0xFFFF0080u);
}

// A 3 x 2 picture whose rows carry padding, into a page whose rows are longer than the picture:
// padding is not shown and the page's extra pixels are untouched.
constexpr int width = 3;
constexpr int height = 2;
constexpr int pageRowPixels = 5;
constexpr uint32_t untouched = 0xDEADBEEFu;

std::vector<uint32_t> FreshPage()
{
    return std::vector<uint32_t>(pageRowPixels * height, untouched);
}

TEST(SdlPresent, IndexedRowsThroughThePalette)
{
    uint32_t palette[paletteSize];
    for (int i = 0; i < paletteSize; ++i) palette[i] = 0xFF000000u | (i * 0x010101u);
    palette[255] = 0xFF123456u;
    const uint8_t pixels[] = {0, 1,   255, 99, 99,   // padding 99
                              7, 128, 0,   99, 99};
    std::vector<uint32_t> page = FreshPage();
    ConvertIndexedRows(pixels, 5, palette, reinterpret_cast<uint8_t*>(page.data()),
                       pageRowPixels * 4, width, height);
    const std::vector<uint32_t> expected = {
        0xFF000000u, 0xFF010101u, 0xFF123456u, untouched, untouched,
        0xFF070707u, 0xFF808080u, 0xFF000000u, untouched, untouched,
    };
    EXPECT_EQ(page, expected);
}

// The conversions that take several pixels a step give the one-pixel loop's page for every
// width (whole steps and the pixels left over) and for a page whose rows start unaligned. On a
// processor without AVX-512 VBMI both ways are the eight-a-step one.
TEST(SdlPresent, IndexedRowsOfEveryWidthMatchTheOnePixelLoop)
{
    uint32_t palette[paletteSize];
    for (int i = 0; i < paletteSize; ++i) palette[i] = i * 0xF1E2D3C5u;   // every byte varies
    constexpr int rows = 3;
    for (int w : {1, 7, 8, 9, 15, 16, 17, 33, 63, 64, 65, 127, 128, 200, 640, 1366}) {
        const int srcRow = w + 3;
        std::vector<uint8_t> pixels(srcRow * rows);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + 11);
        const int pageRow = w + 5;   // pixels; rows start at every alignment
        std::vector<uint32_t> expected(pageRow * rows + 1, untouched);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < w; ++x)
                expected[1 + y * pageRow + x] = palette[pixels[y * srcRow + x]];
        }
        for (bool fastest : {false, true}) {
            std::vector<uint32_t> page(pageRow * rows + 1, untouched);
            uint8_t* dst = reinterpret_cast<uint8_t*>(page.data() + 1);
            if (fastest) {
                ConvertIndexedRows(pixels.data(), srcRow, palette, dst, pageRow * 4, w, rows);
            } else {
                ConvertIndexedRowsEightAStep(pixels.data(), srcRow, palette, dst, pageRow * 4, w,
                                             rows);
            }
            EXPECT_EQ(page, expected)
                << "width " << w << (fastest && WideConversionAvailable() ? " wide" : "");
        }
    }
}

TEST(SdlPresent, Rgb565Rows)
{
    const uint16_t row0[] = {0xF800, 0x07E0, 0x001F, 0x1234};   // last: padding
    const uint16_t row1[] = {0xFFFF, 0x0000, 0x8410, 0x1234};
    uint8_t pixels[sizeof row0 + sizeof row1];
    std::memcpy(pixels, row0, sizeof row0);
    std::memcpy(pixels + sizeof row0, row1, sizeof row1);
    std::vector<uint32_t> page = FreshPage();
    ConvertRgb565Rows(pixels, sizeof row0, reinterpret_cast<uint8_t*>(page.data()),
                      pageRowPixels * 4, width, height);
    const std::vector<uint32_t> expected = {
        0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, untouched, untouched,
        0xFFFFFFFFu, 0xFF000000u, 0xFF848284u, untouched, untouched,
    };
    EXPECT_EQ(page, expected);
}

}   // namespace
