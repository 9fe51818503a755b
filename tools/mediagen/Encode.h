// SPDX-License-Identifier: MIT
// File encodings the game reads: Windows BMP pictures and PCM WAV sounds, as byte arrays.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/mediagen/Palette.h"

// An 8-bit picture: one palette index per pixel, rows top row first.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
};

// A 24-bit picture: red, green, blue bytes per pixel, rows top row first.
struct TruePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Both write a BITMAPFILEHEADER, a BITMAPINFOHEADER (uncompressed) and bottom-up rows padded
// to a multiple of 4 bytes; the 8-bit form carries the full 256-entry colour table.
std::vector<uint8_t> EncodeBmp8(const IndexedPicture& picture,
                                std::span<const PaletteRgb, paletteEntries> palette);
std::vector<uint8_t> EncodeBmp24(const TruePicture& picture);

// RIFF WAVE, format 1 (PCM), one channel of signed 16-bit samples.
std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate);
