// SPDX-License-Identifier: MIT
// The contact sheet as a picture: cells rendered by the game into 8-bit views, shrunk to RGB,
// tiled in rows with a label each, and written as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace contactsheet {

constexpr int cellViewWidth = 640;   // one cell as the game draws it
constexpr int cellViewHeight = 480;
constexpr int sheetColumns = 6;
constexpr int cellGap = 4;   // dark border between cells

// How big the cells are on the sheet: the view shrunk by a whole factor (1 or 2).
struct SheetLayout {
    int shrink;
    int cellWidth, cellHeight;
};
SheetLayout LayoutForShrink(int shrink);

struct Rgb {
    uint8_t r, g, b;
};

// An RGB picture, rows top first, width * 3 bytes each.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    SheetLayout layout{};

    void Resize(int w, int h, Rgb fill);
    void Put(int x, int y, Rgb colour);   // ignores points outside the picture
};

// The sheet for cellCount cells of the layout: sheetColumns across, as many rows as needed.
RgbImage NewSheet(int cellCount, const SheetLayout& layout);

// Shrinks an 8-bit view (cellViewWidth x cellViewHeight, rowBytes per row) through palette into
// cell number index of sheet, averaging each block of the layout's shrink factor.
void PlaceCell(RgbImage* sheet, int index, const uint8_t* view, int rowBytes,
               const PaletteEntry* palette);

// Writes text into the top-left corner of cell index, light on a dark box. Characters outside
// the font show as blanks; lower case prints as upper case.
void LabelCell(RgbImage* sheet, int index, const std::string& text);

// Writes the picture as an 8-bit RGB PNG. Returns false (with the reason on standard error) when
// the file cannot be written.
bool WritePng(const RgbImage& image, const char* path);

}   // namespace contactsheet
