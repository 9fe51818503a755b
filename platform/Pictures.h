// SPDX-License-Identifier: MIT
// Picture loading and drawing beyond the Platform.h operations: the parser on a memory buffer
// (for tests and fuzzing), the plain drawing path the fast one is checked against, and the
// hook through which the recording platform sees picture loads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Platform.h"

// Limits that keep a hostile file from asking for absurd memory.
constexpr int maxPictureDimension = 16384;                 // pixels, width and height
constexpr size_t maxPictureBytes = size_t{64} << 20;       // pixel data after conversion
constexpr size_t maxPictureFileBytes = size_t{80} << 20;   // whole file

// The outcome of parsing one BMP: picture on success (free it with FreePicture), else null with
// errorCode (see Errors.h) and reason, a fixed text naming what was wrong.
struct PictureLoad {
    Picture* picture;
    int errorCode;
    const char* reason;
};

// Parses a whole BMP file held in memory. Reads nothing outside data[0 .. size).
// The palette of an 8-bit picture is always read (drawing it on a 16-bit surface needs it);
// hasPalette is 1 only for 8-bit pictures loaded with loadPalette 1.
PictureLoad LoadPictureFromMemory(const uint8_t* data, size_t size, int loadPalette);

// The reference for PutPicture: pixel by pixel, no clipping arithmetic, same results.
void PutPicturePlain(DrawingSurface* surface, int x, int y, const Picture* picture);

// Called after every LoadPicture with the game's name and the result (null on failure), when
// set. The recording platform sets it to log picture loads; the SDL platform leaves it null.
using PictureLoadObserver = void (*)(const char* fileName, const Picture* picture);
extern PictureLoadObserver pictureLoadObserver;

// Colour helpers shared by both drawing paths: 8-bit channels to RGB565.
inline uint16_t PackRgb565(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}
