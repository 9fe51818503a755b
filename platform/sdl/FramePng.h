// SPDX-License-Identifier: MIT
// A frame of the back buffer written as an RGB PNG: shared by the run captures and the player's
// screenshots.
#pragma once

#include <cstdint>
#include <cstdio>

// The frame's pixels as the back buffer holds them.
struct PngFrame {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;   // 8 (indices into palette) or 16 (RGB565)
    int32_t rowBytes;
    const uint8_t* pixels;
    const uint32_t* palette;   // 256 ARGB8888 entries; read for 8-bit frames only
};

constexpr int pngRgbBytes = 3;              // bytes per pixel of an RGB row
constexpr int pngDefaultCompression = -1;   // libpng's own choice
constexpr int pngFastestCompression = 1;

// Encodes frame into the open file, converting one row at a time: argbRow holds frame.width
// pixels, rgbRow frame.width * 3 bytes, so apart from what libpng allocates for itself nothing
// is allocated. compression is a zlib level or pngDefaultCompression. False when libpng fails;
// the caller closes the file.
bool WriteFramePng(std::FILE* file, const PngFrame& frame, int compression, uint32_t* argbRow,
                   uint8_t* rgbRow);
