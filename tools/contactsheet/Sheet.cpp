// SPDX-License-Identifier: MIT
// Tiling, labels and the PNG file of the contact sheet.
#include "tools/contactsheet/Sheet.h"

#include <png.h>

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace contactsheet {

namespace {

// Builds the contact sheet in memory and saves it. The layout fixes the size of a cell, the sheet
// is created with the background colour already in its gaps, and each cell index is turned into a
// pixel position by the same two helpers for both picture and label. A view goes through its
// palette into the cell, then its label is drawn over the corner, so a cell must be placed before
// it is labelled. Drawing ends in one bounds-checked pixel write, and the finished rows go to
// libpng as they lie in memory.
constexpr Rgb sheetBackground = {16, 16, 20};
constexpr Rgb labelInk = {255, 255, 255};
constexpr Rgb labelBox = {0, 0, 0};

// A 5 x 7 pixel font: one byte per row, bit 4 the leftmost pixel.
constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;
constexpr int glyphScale = 2;   // each font pixel is 2 x 2 sheet pixels
// One blank font column separates the characters: (5 + 1) * 2 = 12 sheet pixels from one to the
// next.
constexpr int glyphAdvance = (glyphWidth + 1) * glyphScale;
constexpr int labelMargin = 3;

struct Glyph {
    char c;
    uint8_t rows[glyphHeight];
};

// Searched from the top by character, so the order is free. Letters are stored as capitals; an
// entry for a lower-case letter would never be found.
constexpr Glyph font[] = {
    {'0', {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
    {'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'2', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
    {'3', {0b11110, 0b00001, 0b00001, 0b01110, 0b00001, 0b00001, 0b11110}},
    {'4', {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
    {'5', {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
    {'6', {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
    {'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
    {'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
    {'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
    {'A', {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {'B', {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110}},
    {'C', {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110}},
    {'D', {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110}},
    {'E', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111}},
    {'F', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000}},
    {'G', {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111}},
    {'H', {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {'I', {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'J', {0b00111, 0b00010, 0b00010, 0b00010, 0b00010, 0b10010, 0b01100}},
    {'K', {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001}},
    {'L', {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111}},
    {'M', {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001}},
    {'N', {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001}},
    {'O', {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {'P', {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000}},
    {'Q', {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10010, 0b01101}},
    {'R', {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001}},
    {'S', {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110}},
    {'T', {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100}},
    {'U', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {'V', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100}},
    {'W', {0b10001, 0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b01010}},
    {'X', {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001}},
    {'Y', {0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100, 0b00100}},
    {'Z', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111}},
    {'_', {0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b11111}},
    {'-', {0b00000, 0b00000, 0b00000, 0b11111, 0b00000, 0b00000, 0b00000}},
    {'+', {0b00000, 0b00100, 0b00100, 0b11111, 0b00100, 0b00100, 0b00000}},
    {'(', {0b00010, 0b00100, 0b01000, 0b01000, 0b01000, 0b00100, 0b00010}},
    {')', {0b01000, 0b00100, 0b00010, 0b00010, 0b00010, 0b00100, 0b01000}},
    {'.', {0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b01100, 0b01100}},
    {':', {0b00000, 0b01100, 0b01100, 0b00000, 0b01100, 0b01100, 0b00000}},
    {'/', {0b00001, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b10000}},
};

const Glyph* FindGlyph(char c)
{
    // The cast matters where char is signed: toupper is undefined for negative values other than
    // EOF.
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : font) {
        if (glyph.c == upper) {
            return &glyph;
        }
    }
    return nullptr;   // a blank
}

// Cells run left to right, then down, with a gap before the first one too. At half size index 7 is
// column 1, so its left edge is 4 + 1 * (320 + 4) = 328.
int CellLeft(const RgbImage& sheet, int index)
{
    return cellGap + (index % sheetColumns) * (sheet.layout.cellWidth + cellGap);
}

// The integer division gives the row: at half size index 7 is in row 1, with its top at 4 + 1 *
// (240 + 4) = 248.
int CellTop(const RgbImage& sheet, int index)
{
    return cellGap + (index / sheetColumns) * (sheet.layout.cellHeight + cellGap);
}

void FillBox(RgbImage* image, int left, int top, int width, int height, Rgb colour)
{
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            image->Put(x, y, colour);
        }
    }
}

void DrawGlyph(RgbImage* image, int left, int top, const Glyph& glyph)
{
    for (int row = 0; row < glyphHeight; ++row) {
        for (int column = 0; column < glyphWidth; ++column) {
            // Column 0 tests bit 4 and column 4 tests bit 0. Unset bits draw nothing, so what lies
            // beneath shows through.
            if (glyph.rows[row] & (1 << (glyphWidth - 1 - column))) {
                FillBox(image, left + column * glyphScale, top + row * glyphScale, glyphScale,
                        glyphScale, labelInk);
            }
        }
    }
}

}   // namespace

// Repaints every pixel, so nothing of an earlier picture survives. The layout is left alone and
// has to be set separately.
void RgbImage::Resize(int w, int h, Rgb fill)
{
    width = w;
    height = h;
    // Widening to size_t first keeps the product out of int arithmetic. Rows are packed without
    // padding, which Put and WritePng rely on.
    pixels.resize(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
    }
}

void RgbImage::Put(int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

// Shrink must divide both view sizes for the whole view to be used: 2 gives 320 x 240, while 3
// would give a width of 213 and leave the last view column out.
SheetLayout LayoutForShrink(int shrink)
{
    return {shrink, cellViewWidth / shrink, cellViewHeight / shrink};
}

RgbImage NewSheet(int cellCount, const SheetLayout& layout)
{
    // Rounds up so that a partly filled last row gets its space: 38 cells in 6 columns give (38 +
    // 5) / 6 = 7 rows.
    int rows = (cellCount + sheetColumns - 1) / sheetColumns;
    RgbImage sheet;
    // CellLeft, CellTop and PlaceCell read the layout back from the sheet, so it must match the
    // size computed here.
    sheet.layout = layout;
    sheet.Resize(cellGap + sheetColumns * (layout.cellWidth + cellGap),
                 cellGap + rows * (layout.cellHeight + cellGap), sheetBackground);
    return sheet;
}

void PlaceCell(RgbImage* sheet, int index, const uint8_t* view, int rowBytes,
               const PaletteEntry* palette)
{
    const SheetLayout& layout = sheet->layout;
    const int shrink = layout.shrink;
    const int blockPixels = shrink * shrink;
    int left = CellLeft(*sheet, index), top = CellTop(*sheet, index);
    for (int y = 0; y < layout.cellHeight; ++y) {
        for (int x = 0; x < layout.cellWidth; ++x) {
            // Colours are averaged after the palette lookup, because neighbouring palette indices
            // need not be similar colours. With shrink 2, reds of 10, 11, 11 and 11 sum to 43 and
            // give 43 / 4 = 10, the fraction being dropped.
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < shrink; ++dy) {
                for (int dx = 0; dx < shrink; ++dx) {
                    const PaletteEntry& e =
                        palette[view[(y * shrink + dy) * rowBytes + x * shrink + dx]];
                    r += e.red;
                    g += e.green;
                    b += e.blue;
                }
            }
            sheet->Put(
                left + x, top + y,
                {static_cast<uint8_t>(r / blockPixels), static_cast<uint8_t>(g / blockPixels),
                 static_cast<uint8_t>(b / blockPixels)});
        }
    }
}

void LabelCell(RgbImage* sheet, int index, const std::string& text)
{
    const int cellWidth = sheet->layout.cellWidth;
    int left = CellLeft(*sheet, index), top = CellTop(*sheet, index);
    // Characters missing from the font count too, since they still take up an advance.
    int width = static_cast<int>(text.size()) * glyphAdvance + 2 * labelMargin;
    // Keeps the box out of the gap and the next cell. At half size 27 characters would need 27 *
    // 12 + 6 = 330 pixels and are cut to 320.
    if (width > cellWidth) {
        width = cellWidth;
    }
    FillBox(sheet, left, top, width, glyphHeight * glyphScale + 2 * labelMargin, labelBox);
    int x = left + labelMargin;
    for (char c : text) {
        // Stops before a character that would cross the cell's right edge, so a long label ends on
        // a whole character: 26 fit in a cell 320 wide.
        if (x + glyphAdvance > left + cellWidth) {
            break;
        }
        if (const Glyph* glyph = FindGlyph(c)) {
            DrawGlyph(sheet, x, top + labelMargin, *glyph);
        }
        x += glyphAdvance;
    }
}

bool WritePng(const RgbImage& image, const char* path)
{
    constexpr int pngBitDepth = 8;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "velmora-contactsheet: %s: %s\n", path, std::strerror(errno));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    // libpng reports a later error by jumping back to this setjmp, which then returns non-zero and
    // enters the cleanup. Both pointers are set before it and so keep their values across the
    // jump. The null tests come first because png_jmpbuf needs a valid png.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "velmora-contactsheet: %s: the PNG could not be written\n", path);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, pngBitDepth, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The header has to be written before the first row.
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, &image.pixels[static_cast<size_t>(y) * image.width * 3]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only now, so a full disk can first show up as a failed
    // close.
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "velmora-contactsheet: %s: %s\n", path, std::strerror(errno));
        return false;
    }
    return true;
}

}   // namespace contactsheet
