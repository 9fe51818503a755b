// SPDX-License-Identifier: MIT
// Fuzz target: the BMP reader, on both entry points. The input is parsed in memory and also
// loaded as the file "bitmaps\fuzz.bmp" (which reads the headers first and then the rows
// straight into place); both must give the same result. A picture that loads is also put onto
// small 8- and 16-bit surfaces, partly outside them, as the game draws it: the drawing trusts
// the sizes the reader produced.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"

namespace {

constexpr int surfaceWidth = 40;
constexpr int surfaceHeight = 30;
constexpr int surfacePadding = 8;   // bytes past each row, as a real back buffer may have
constexpr int surfaceRowBytes = surfaceWidth * 2 + surfacePadding;

uint8_t surfacePixels[surfaceRowBytes * surfaceHeight];

void DrawOnto(int bitsPerPixel, const Picture* picture)
{
    DrawingSurface surface{};
    surface.width = surfaceWidth;
    surface.height = surfaceHeight;
    surface.bitsPerPixel = bitsPerPixel;
    surface.rowBytes = surfaceRowBytes;
    surface.pixels = surfacePixels;
    const int places[][2] = {{0, 0}, {-3, -2}, {surfaceWidth - 5, surfaceHeight - 4}};
    for (const auto& place : places) PutPicture(&surface, place[0], place[1], picture, 0);
}

// The file load gives what the memory parse gave: the same refusal, or the same picture.
void CheckFileLoadAgrees(const uint8_t* data, size_t size, const PictureLoad& expected)
{
    EnterScratchFolder();
    WriteGameFile("bitmaps\\fuzz.bmp", data, size);
    LastErrorCode();   // cleared
    Picture* loaded = LoadPicture("bitmaps\\fuzz.bmp", 1);
    const int code = LastErrorCode();
    FUZZ_CHECK((loaded == nullptr) == (expected.picture == nullptr));
    if (loaded == nullptr) {
        FUZZ_CHECK(code == expected.errorCode);
        return;
    }
    const Picture& a = *loaded;
    const Picture& b = *expected.picture;
    FUZZ_CHECK(a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
               a.rowBytes == b.rowBytes && a.hasPalette == b.hasPalette);
    FUZZ_CHECK(std::memcmp(a.pixels, b.pixels, static_cast<size_t>(a.rowBytes) * a.height) == 0);
    FUZZ_CHECK(std::memcmp(a.palette, b.palette, sizeof a.palette) == 0);
    FreePicture(loaded);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PictureLoad load = LoadPictureFromMemory(data, size, 1);
    CheckFileLoadAgrees(data, size, load);
    if (load.picture == nullptr) {
        FUZZ_CHECK(load.errorCode != 0 && load.reason != nullptr);
        return 0;
    }
    const Picture& picture = *load.picture;
    FUZZ_CHECK(picture.width > 0 && picture.width <= maxPictureDimension);
    FUZZ_CHECK(picture.height > 0 && picture.height <= maxPictureDimension);
    FUZZ_CHECK(picture.rowBytes >= picture.width * (picture.bitsPerPixel / 8));
    DrawOnto(8, load.picture);
    DrawOnto(16, load.picture);
    FreePicture(load.picture);
    return 0;
}
