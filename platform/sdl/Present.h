// SPDX-License-Identifier: MIT
// Presentation of the back buffer: the conversion from the game's pixel formats to the
// display's 32-bit pixels. Free of SDL types so that tests and benchmarks can use it.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

// The picture screens' mode shows a 640 x 480 picture, and so does the 3D screens' mode unless
// the player set another resolution; the back buffer's own memory is sized for it.
constexpr int displayWidth = 640;
constexpr int displayHeight = 480;
constexpr int maxFrameWidth = 7680;   // the largest resolution a player can set
constexpr int maxFrameHeight = 4320;
constexpr int maxBytesPerPixel = 2;
constexpr int displayPixelBytes = 4;   // ARGB8888 on the hidden page
constexpr int argbRedShift = 16;
constexpr int argbGreenShift = 8;

// An opaque ARGB8888 pixel from a palette entry (its alpha byte is ignored).
uint32_t ArgbFromPalette(PaletteEntry entry);
// An opaque ARGB8888 pixel from an RGB565 one; each channel is widened by repeating its top
// bits, so 0 stays 0 and the largest value becomes 255.
uint32_t ArgbFromRgb565(uint16_t pixel);

// Converts width x height palette indices (rows srcRowBytes apart) through palette (256
// ARGB8888 pixels) into dst (rows dstRowBytes apart), in the fastest way this processor has
// (IndexedRows.cpp); every way gives the same pixels.
void ConvertIndexedRows(const uint8_t* src, int32_t srcRowBytes, const uint32_t* palette,
                        uint8_t* dst, int32_t dstRowBytes, int32_t width, int32_t height);
// The same, eight pixels a step with a table read for each: the way every processor has.
void ConvertIndexedRowsEightAStep(const uint8_t* src, int32_t srcRowBytes, const uint32_t* palette,
                                  uint8_t* dst, int32_t dstRowBytes, int32_t width, int32_t height);
// Whether ConvertIndexedRows takes 64 pixels a step with byte permutes (AVX-512 VBMI).
bool WideConversionAvailable();
// Converts width x height RGB565 pixels (native byte order, rows srcRowBytes apart) into
// ARGB8888 in dst (rows dstRowBytes apart).
void ConvertRgb565Rows(const uint8_t* src, int32_t srcRowBytes, uint8_t* dst, int32_t dstRowBytes,
                       int32_t width, int32_t height);

// Converts the back buffer of the current mode into the hidden page (the SDL texture), as the
// page flip does before it shows the page. Does nothing before the first mode set.
void UploadFrame();
