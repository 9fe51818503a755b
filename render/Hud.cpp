// SPDX-License-Identifier: MIT
// The race's text over the frame (see Hud.h): a 5 x 7 bitmap font drawn in blocks of the
// frame's scale, each letter outlined by one block of dark colour.
#include "render/Hud.h"

#include "platform/Platform.h"

namespace {

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;
constexpr int glyphAdvance = glyphWidth + 1;   // one column between letters
constexpr int lineAdvance = glyphHeight + 3;   // rows from one line to the next
constexpr int scaleRows = 240;                 // frame rows per font pixel of scale
constexpr int marginRows = 48;                 // frame rows per pixel of margin
constexpr int minimumMargin = 4;
constexpr int pausedScaleFactor = 2;   // "PAUSED" is drawn twice the size of the lines

// One letter: seven rows of five pixels, bit 4 the leftmost.
struct Glyph {
    char letter;
    uint8_t rows[glyphHeight];
};

constexpr Glyph font[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 17, 10, 4, 4, 4}},    {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {':', {0, 12, 12, 0, 12, 12, 0}},    {'.', {0, 0, 0, 0, 0, 12, 12}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {'/', {0, 1, 2, 4, 8, 16, 0}},
};

struct Rgb {
    int red, green, blue;
};
constexpr Rgb letterColour = {255, 255, 235};   // near white, a little warm
constexpr Rgb outlineColour = {0, 0, 0};

// The drawing of one frame's text: the surface and the two palette indices.
struct TextPen {
    DrawingSurface* surface;
    uint8_t letter, outline;
};

const Glyph* FindGlyph(char letter)
{
    for (const Glyph& glyph : font) {
        if (glyph.letter == letter) return &glyph;
    }
    return nullptr;
}

// The palette entry closest to colour (squared distance; the lowest index of equals).
uint8_t NearestEntry(const PaletteEntry* palette, const Rgb& colour)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < paletteSize; ++i) {
        long r = palette[i].red - colour.red, g = palette[i].green - colour.green,
             b = palette[i].blue - colour.blue;
        long distance = r * r + g * g + b * b;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

// A size x size block at (x, y), clipped to the surface.
void FillBlock(const TextPen& pen, int x, int y, int size, uint8_t colour)
{
    DrawingSurface* surface = pen.surface;
    int left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
    int right = x + size > surface->width ? surface->width : x + size;
    int bottom = y + size > surface->height ? surface->height : y + size;
    for (int row = top; row < bottom; ++row) {
        uint8_t* line = surface->pixels + static_cast<int64_t>(row) * surface->rowBytes;
        for (int column = left; column < right; ++column) line[column] = colour;
    }
}

// Every lit pixel of the glyph as a block, moved by (dx, dy) blocks.
void DrawGlyphBlocks(const TextPen& pen, const Glyph& glyph, int x, int y, int scale, int dx,
                     int dy, uint8_t colour)
{
    for (int row = 0; row < glyphHeight; ++row) {
        for (int column = 0; column < glyphWidth; ++column) {
            if ((glyph.rows[row] >> (glyphWidth - 1 - column) & 1) == 0) continue;
            FillBlock(pen, x + (column + dx) * scale, y + (row + dy) * scale, scale, colour);
        }
    }
}

// The outline of every letter first, then the letters, so that no outline covers a letter.
void DrawText(const TextPen& pen, const char* text, int x, int y, int scale)
{
    for (int pass = 0; pass < 2; ++pass) {
        int column = x;
        for (const char* c = text; *c != '\0'; ++c, column += glyphAdvance * scale) {
            const Glyph* glyph = FindGlyph(*c);
            if (glyph == nullptr) continue;
            if (pass == 1) {
                DrawGlyphBlocks(pen, *glyph, column, y, scale, 0, 0, pen.letter);
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    DrawGlyphBlocks(pen, *glyph, column, y, scale, dx, dy, pen.outline);
            }
        }
    }
}

int TextLength(const char* text)
{
    int length = 0;
    while (text[length] != '\0' && length < hudLineSize) ++length;
    return length;
}

}   // namespace

int HudScale(int frameHeight)
{
    int scale = frameHeight / scaleRows;
    return scale < 1 ? 1 : scale;
}

void DrawHud(const HudView& hud, DrawingSurface* surface)
{
    if (surface == nullptr || surface->bitsPerPixel != 8 || (hud.lineCount <= 0 && !hud.paused))
        return;
    BeginDirectAccess(surface);
    if (surface->pixels != nullptr) {
        const TextPen pen = {surface, NearestEntry(surface->palette, letterColour),
                             NearestEntry(surface->palette, outlineColour)};
        const int scale = HudScale(surface->height);
        int margin = surface->height / marginRows;
        if (margin < minimumMargin) margin = minimumMargin;
        const int count = hud.lineCount < hudLineCapacity ? hud.lineCount : hudLineCapacity;
        for (int i = 0; i < count; ++i) {
            char line[hudLineSize];
            for (int k = 0; k < hudLineSize; ++k) line[k] = hud.lines[i][k];
            line[hudLineSize - 1] = '\0';
            DrawText(pen, line, margin + scale, margin + scale + i * lineAdvance * scale, scale);
        }
        if (hud.paused) {
            const char* text = "PAUSED";
            const int big = scale * pausedScaleFactor;
            const int width = (TextLength(text) * glyphAdvance - 1) * big;
            DrawText(pen, text, (surface->width - width) / 2,
                     (surface->height - glyphHeight * big) / 2, big);
        }
    }
    EndDirectAccess(surface);
}
