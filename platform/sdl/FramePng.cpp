// SPDX-License-Identifier: MIT
// Frames as RGB PNG files (see FramePng.h).
#include "platform/sdl/FramePng.h"

#include <png.h>

#include <csetjmp>

#include "platform/sdl/Present.h"

namespace {

constexpr int pngBitDepth = 8;

// Row y of the frame into rgbRow, through argbRow.
void ConvertRowToRgb(const PngFrame& frame, int32_t y, uint32_t* argbRow, uint8_t* rgbRow)
{
    const uint8_t* in = frame.pixels + static_cast<intptr_t>(y) * frame.rowBytes;
    uint8_t* argb = reinterpret_cast<uint8_t*>(argbRow);
    const int32_t argbRowBytes = frame.width * displayPixelBytes;
    if (frame.bitsPerPixel == 8) {
        ConvertIndexedRows(in, frame.rowBytes, frame.palette, argb, argbRowBytes, frame.width, 1);
    } else {
        ConvertRgb565Rows(in, frame.rowBytes, argb, argbRowBytes, frame.width, 1);
    }
    for (int32_t x = 0; x < frame.width; ++x) {
        rgbRow[x * pngRgbBytes + 0] = static_cast<uint8_t>(argbRow[x] >> argbRedShift);
        rgbRow[x * pngRgbBytes + 1] = static_cast<uint8_t>(argbRow[x] >> argbGreenShift);
        rgbRow[x * pngRgbBytes + 2] = static_cast<uint8_t>(argbRow[x]);
    }
}

// A failure (a full disk) ends the write; the caller tells it, once, with the file's name.
[[noreturn]] void QuietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}   // namespace

// The setjmp frame of this function holds no object that needs cleanup.
bool WriteFramePng(std::FILE* file, const PngFrame& frame, int compression, uint32_t* argbRow,
                   uint8_t* rgbRow)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError,
                                              nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    if (compression != pngDefaultCompression) png_set_compression_level(png, compression);
    png_set_IHDR(png, info, frame.width, frame.height, pngBitDepth, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < frame.height; ++y) {
        ConvertRowToRgb(frame, y, argbRow, rgbRow);
        png_write_row(png, rgbRow);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
