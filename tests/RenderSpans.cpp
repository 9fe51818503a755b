// SPDX-License-Identifier: MIT
// The span drawers and the bars: material rules of the race and the preview, textures with
// their slots and clamping, the selection background, the surface's real row length.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "RenderFixture.h"
#include "app/Drawing.h"
#include "platform/Platform.h"
#include "render/Spans.h"

namespace {

// Fills the surface before drawing, so a pixel that still holds it was never written; the colours
// listed for the bar materials (100, 156, 9, 247, 1, 255, 148, 108) all differ from 238.
constexpr uint8_t untouched = 0xEE;
constexpr int surfaceRowBytes = 700;   // longer than the view: the drawers must use it
constexpr int pictureRowBytes = 1280;

// Points the global texture slots and selection background at buffers of its own and starts each
// test with an empty span list, so a test only appends spans, draws and reads pixels back.
class Spans : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetViewConstants(viewW, viewH);
        pixels.assign(static_cast<size_t>(surfaceRowBytes) * viewH, untouched);
        surface = DrawingSurface{};
        surface.width = viewW;
        surface.height = viewH;
        surface.bitsPerPixel = 8;
        surface.rowBytes = surfaceRowBytes;
        surface.pixels = pixels.data();

        // Slot t holds only the values 16t to 16t + 6, so neighbouring slots share none: slot 1
        // gives 16 to 22, slot 2 gives 32 to 38.
        for (int t = 0; t < textureSlotCount; ++t) {
            savedSlots[t] = textureSlots[t];
            for (int i = 0; i < textureBytes; ++i) {
                tiles[t][i] = static_cast<uint8_t>(16 * t + (i % 7));
            }
            textureSlots[t] = tiles[t];
        }
        picture.resize(static_cast<size_t>(pictureRowBytes) * viewH);
        for (size_t i = 0; i < picture.size(); ++i) {
            // The row term is needed: 1280 x 7 = 8960 is a multiple of 256, so without it every
            // row would hold the same bytes and a wrong row would go unnoticed.
            picture[i] = static_cast<uint8_t>(i * 7 + i / pictureRowBytes);
        }
        savedBackground = backgroundPixels;
        savedBackgroundRow = backgroundRowBytes;
        backgroundPixels = picture.data();
        backgroundRowBytes = pictureRowBytes;
        spanEnd = spans;
        // The entry at spanEnd carries the end marker in its x, also when the list is empty.
        spanEnd->x = spanEndMarker;
    }

    // The globals point into this fixture's members, which die with it, so the saved pointers must
    // go back before the next test.
    void TearDown() override
    {
        for (int t = 0; t < textureSlotCount; ++t) {
            textureSlots[t] = savedSlots[t];
        }
        backgroundPixels = savedBackground;
        backgroundRowBytes = savedBackgroundRow;
    }

    static void Append(const Span& span)
    {
        *NextSpan() = span;
        // The new span took the entry that held the marker, so the marker is written again one
        // entry further on.
        spanEnd->x = spanEndMarker;
    }

    uint8_t Pixel(int x, int y) const
    {
        // Steps by the surface's row length, so x from 640 to 699 reads the padding to the right
        // of the view.
        return pixels[static_cast<size_t>(y) * surfaceRowBytes + x];
    }

    std::vector<uint8_t> pixels;
    DrawingSurface surface{};
    uint8_t tiles[textureSlotCount][textureBytes];
    const uint8_t* savedSlots[textureSlotCount];
    std::vector<uint8_t> picture;
    const uint8_t* savedBackground = nullptr;
    int32_t savedBackgroundRow = 0;
};

TEST_F(Spans, BarsFillTheirShareOfTheLengthOnTenRows)
{
    struct Case {
        double value, fullScale;
        int filled, rest;
    } cases[] = {
        {32, 32, 100, 0},            // full
        {0, 32, 0, 100},             // empty
        {-5, 32, 0, 100},            // below zero: empty
        {16, 32, 50, 50},            // half
        {102.857142, 100, 102, 0},   // the fast vehicle's preview bar runs past the length
        {53.3333, 100, 53, 47},
    };
    for (const Case& c : cases) {
        spanEnd = spans;
        AddBarSpans(30, 520, 100, 12, 100, c.fullScale, c.value);
        std::vector<Span> list = SpanList();
        // A part of zero length adds no spans: the full bar gives 10, the half-full one 20.
        ASSERT_EQ(list.size(), static_cast<size_t>(10 * ((c.filled > 0) + (c.rest > 0))))
            << c.value;
        for (size_t i = 0; i < list.size(); ++i) {
            // The filled part's ten rows come first in the list, then the rest's; an empty bar
            // starts directly with the rest, at column 520.
            bool fill = c.filled > 0 && i < 10;
            EXPECT_EQ(list[i].y, 30 + static_cast<int>(i % 10));
            EXPECT_EQ(list[i].x, fill ? 520 : 520 + c.filled);
            EXPECT_EQ(list[i].count, fill ? c.filled : c.rest);
            EXPECT_EQ(list[i].material, fill ? -12 : -100);
        }
    }
}

TEST_F(Spans, BarsComeAfterTheSceneAndCoverIt)
{
    ScanEdges();   // an empty scene: the sky everywhere
    // 75 of 150 fills 50 of the 100 columns: 520 to 569 in colour 148, 570 to 619 in colour 100,
    // on rows 10 to 19. The bars must follow ScanEdges, since later spans paint over earlier ones.
    AddBarSpans(10, 520, 100, 148, 100, 150, 75);
    DrawSpansRace(&surface);
    EXPECT_EQ(Pixel(519, 12), skyColour);
    EXPECT_EQ(Pixel(520, 12), 148);
    EXPECT_EQ(Pixel(569, 19), 148);
    EXPECT_EQ(Pixel(570, 19), 100);
    EXPECT_EQ(Pixel(619, 10), 100);
    EXPECT_EQ(Pixel(620, 10), skyColour);
    EXPECT_EQ(Pixel(560, 20), skyColour);
}

TEST_F(Spans, MaterialRulesOfTheRaceAndThePreview)
{
    struct Case {
        int material;
        int race, preview;   // palette index drawn; -1: the selection picture's pixel
    } cases[] = {
        {-100, 100, 156}, {-9, 9, 247}, {-1, 1, 255}, {-148, 148, 108}, {0, skyColour, -1},
    };
    for (const Case& c : cases) {
        for (bool preview : {false, true}) {
            std::fill(pixels.begin(), pixels.end(), untouched);
            spanEnd = spans;
            Append({10, 3, 5, c.material, 0, 0, 0, 0});
            preview ? DrawSpansPreview(&surface) : DrawSpansRace(&surface);
            int want = preview ? c.preview : c.race;
            for (int x = 10; x < 15; ++x) {
                int expected = want >= 0 ? want : picture[3 * pictureRowBytes + x];
                EXPECT_EQ(Pixel(x, 3), expected) << c.material << (preview ? " preview" : " race");
            }
            EXPECT_EQ(Pixel(9, 3), untouched);
            EXPECT_EQ(Pixel(15, 3), untouched);
        }
    }
}

TEST_F(Spans, TexturedMaterialsUseSlotMaterialModEight)
{
    // Texel (2, 1) of each tile: u = 2.5 texels, v = 1.5 texels, no steps.
    int32_t u = static_cast<int32_t>(2.5 * 65536), v = static_cast<int32_t>(1.5 * 65536);
    struct Case {
        int material, slot;
    } cases[] = {{8, 0}, {1, 1}, {9, 1}, {7, 7}, {16, 0}, {6, 6}};
    for (const Case& c : cases) {
        spanEnd = spans;
        Append({0, 0, 3, c.material, u, v, 0, 0});
        DrawSpansRace(&surface);
        // Row 1, column 2 is texel 66, worth 16 x slot + 66 % 7, so material 9 must show slot 1's
        // 19. Material 0 is left out because it means background.
        EXPECT_EQ(Pixel(1, 0), tiles[c.slot][1 * 64 + 2]) << c.material;
    }
}

TEST_F(Spans, PreviewBackgroundSpanFromColumn600CopiesThePictureRow)
{
    // The second row length moves the start of row 17 from byte 21760 to 21624, so the drawer has
    // to use backgroundRowBytes as it stands at the call.
    for (int32_t rowBytes : {pictureRowBytes, pictureRowBytes - 8}) {
        backgroundRowBytes = rowBytes;
        std::fill(pixels.begin(), pixels.end(), untouched);
        spanEnd = spans;
        Append({600, 17, 40, 0, 0, 0, 0, 0});
        DrawSpansPreview(&surface);
        for (int x = 600; x < 640; ++x) {
            EXPECT_EQ(Pixel(x, 17), picture[17 * rowBytes + x]) << x;
        }
        EXPECT_EQ(Pixel(599, 17), untouched);
        EXPECT_EQ(Pixel(640, 17), untouched);   // the surface row goes on to 700 bytes
    }
}

TEST_F(Spans, SpansStayInsideTheSurfaceAndItsRows)
{
    Append({600, 0, 100, -5, 0, 0, 0, 0});   // runs past the last column
    Append({0, 479, 640, -6, 0, 0, 0, 0});   // the last row
    // Row 480 would begin at byte 480 x 700 = 336000, just past the buffer, so this span must be
    // dropped whole.
    Append({0, 480, 640, -7, 0, 0, 0, 0});   // below the surface
    DrawSpansRace(&surface);
    EXPECT_EQ(Pixel(639, 0), 5);
    EXPECT_EQ(Pixel(640, 0), untouched);
    EXPECT_EQ(Pixel(699, 0), untouched);
    EXPECT_EQ(Pixel(0, 479), 6);
    EXPECT_EQ(Pixel(639, 479), 6);
}

TEST_F(Spans, NothingIsDrawnWithoutAnEightBitSurfaceOrWithAnEmptyList)
{
    Append({0, 0, 640, -5, 0, 0, 0, 0});
    DrawSpansRace(nullptr);
    DrawSpansPreview(nullptr);
    surface.bitsPerPixel = 16;
    DrawSpansRace(&surface);
    DrawSpansPreview(&surface);
    EXPECT_EQ(Pixel(0, 0), untouched);

    // With the depth back at 8 bits, only the empty list is left as a reason to draw nothing; the
    // loop below checks the row padding too.
    surface.bitsPerPixel = 8;
    spanEnd = spans;
    spanEnd->x = spanEndMarker;
    DrawSpansRace(&surface);
    DrawSpansPreview(&surface);
    for (uint8_t p : pixels) {
        ASSERT_EQ(p, untouched);
    }
}

TEST_F(Spans, TexelReadsAreClampedInsideTheTile)
{
    // A tile whose texel value is its column, plus 64 x its row modulo 4.
    uint8_t tile[textureBytes];
    for (int i = 0; i < textureBytes; ++i) {
        // The largest value is 63 + 64 x 3 = 255, so column and row modulo 4 both fit in one byte
        // and can be read back from it.
        tile[i] = static_cast<uint8_t>((i % 64) + 64 * ((i / 64) % 4));
    }
    uint8_t row[16];
    // u from -0.9 texel to 64.9 texels, v from 63.5 to -1 over 16 pixels.
    int32_t u = static_cast<int32_t>(-0.9 * 65536), uStep = static_cast<int32_t>(65.8 / 15 * 65536);
    int32_t v = static_cast<int32_t>(63.5 * 65536),
            vStep = static_cast<int32_t>(-64.5 / 15 * 65536);
    DrawTexturedSpan(row, 16, tile, u, v, uStep, vStep);
    EXPECT_EQ(row[0], 0 + 64 * (63 % 4));   // column clamped up to 0, row 63
    EXPECT_EQ(row[15], 63 + 64 * 0);        // column clamped down to 63, row clamped to 0
    uint8_t reference[16];
    DrawTexturedSpanReference(reference, 16, tile, u, v, uStep, vStep);
    EXPECT_EQ(std::memcmp(row, reference, sizeof row), 0);
}

TEST_F(Spans, FastTexturedSpansDrawTheSamePixelsAsTheReference)
{
    // The fixed seed repeats the same trials on every run, so a reported trial number can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> start(-2 * 65536, 66 * 65536);
    std::uniform_int_distribution<int32_t> step(-3 * 65536, 3 * 65536);
    std::uniform_int_distribution<int> length(1, 640);
    uint8_t fast[640], plain[640];
    for (int trial = 0; trial < 5000; ++trial) {
        int n = length(random);
        int32_t u = start(random), v = start(random);
        // Dividing by n limits the drift over the whole span to 3 texels, so starts between -2 and
        // 66 cross the tile's borders only near its edges.
        int32_t uStep = step(random) / n, vStep = step(random) / n;
        if (trial % 3 == 0) {
            // Mostly inside the tile, the common case.
            u = std::abs(u) % (64 * 65536);
            v = std::abs(v) % (64 * 65536);
            // With zero steps every pixel of the span reads the same texel.
            uStep = vStep = 0;
        }
        DrawTexturedSpan(fast, n, tiles[3], u, v, uStep, vStep);
        DrawTexturedSpanReference(plain, n, tiles[3], u, v, uStep, vStep);
        // Only the first n bytes are compared, as the rest of both buffers was not written in this
        // trial.
        ASSERT_EQ(std::memcmp(fast, plain, n), 0) << "trial " << trial;
    }
    // Extreme steps: wrapping arithmetic, still inside the tile.
    DrawTexturedSpan(fast, 640, tiles[3], INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX);
    // At the second pixel u is INT32_MAX + INT32_MAX, which wraps to -2 and clamps to column 0; a
    // 64-bit sum would clamp to column 63, so both drawers must wrap alike.
    DrawTexturedSpanReference(plain, 640, tiles[3], INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX);
    EXPECT_EQ(std::memcmp(fast, plain, 640), 0);
}

}   // namespace
