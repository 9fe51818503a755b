// SPDX-License-Identifier: MIT
// Putting a picture onto a drawing surface: clipped to the surface, converted to its format.
//
// Conversions: 8 -> 8 copies the indices (the display's palette applies), 8 -> 16 goes through
// the picture's own palette, 16 -> 16 copies, 24 -> 16 packs to RGB565. 16- and 24-bit
// pictures on an 8-bit surface are not drawn (the game never asks for it; picking palette
// entries for them would be a guess): the call then records platformErrorBitmapUnsupported.
// Only the replace mode exists; other mode values replace as well.
#include <cstring>

#include "platform/Errors.h"
#include "platform/Pictures.h"

namespace {

// The part of the picture that lands on the surface.
struct ClipRect {
    int sourceX, sourceY;
    int targetX, targetY;
    int width, height;
};

// Returns false when nothing of the picture lands on the surface. 64-bit sums: x + width
// cannot overflow for any int x.
bool ClipToSurface(const DrawingSurface* surface, int x, int y, const Picture* picture,
                   ClipRect* clip)
{
    int64_t left = x, top = y;
    int64_t right = left + picture->width, bottom = top + picture->height;
    int64_t clippedLeft = left < 0 ? 0 : left, clippedTop = top < 0 ? 0 : top;
    int64_t clippedRight = right > surface->width ? surface->width : right;
    int64_t clippedBottom = bottom > surface->height ? surface->height : bottom;
    if (clippedLeft >= clippedRight || clippedTop >= clippedBottom) return false;
    clip->sourceX = static_cast<int>(clippedLeft - left);
    clip->sourceY = static_cast<int>(clippedTop - top);
    clip->targetX = static_cast<int>(clippedLeft);
    clip->targetY = static_cast<int>(clippedTop);
    clip->width = static_cast<int>(clippedRight - clippedLeft);
    clip->height = static_cast<int>(clippedBottom - clippedTop);
    return true;
}

bool CanConvert(int pictureBits, int surfaceBits)
{
    if (surfaceBits == 8) return pictureBits == 8;
    if (surfaceBits == 16) return pictureBits == 8 || pictureBits == 16 || pictureBits == 24;
    return false;
}

void StorePixel16(uint8_t* target, uint16_t pixel) { std::memcpy(target, &pixel, sizeof pixel); }

void BuildPaletteLookup(const Picture* picture, uint16_t lookup[paletteSize])
{
    for (int i = 0; i < paletteSize; ++i) {
        const PaletteEntry& entry = picture->palette[i];
        lookup[i] = PackRgb565(entry.red, entry.green, entry.blue);
    }
}

// One clipped row: width pixels from source (picture format) to target (surface format).
void ConvertRow(const uint8_t* source, uint8_t* target, int width, int pictureBits, int surfaceBits,
                const uint16_t lookup[paletteSize])
{
    if (pictureBits == surfaceBits) {
        std::memcpy(target, source, static_cast<size_t>(width) * (pictureBits / 8));
    } else if (pictureBits == 8) {
        for (int i = 0; i < width; ++i) StorePixel16(target + 2 * i, lookup[source[i]]);
    } else {
        for (int i = 0; i < width; ++i, source += 3) {
            StorePixel16(target + 2 * i, PackRgb565(source[2], source[1], source[0]));
        }
    }
}

// The picture's pixel at (column, row) in the surface's format, for the plain path.
uint16_t PicturePixelFor(const Picture* picture, int column, int row, int surfaceBits)
{
    const uint8_t* p = picture->pixels + static_cast<size_t>(row) * picture->rowBytes;
    if (picture->bitsPerPixel == 8) {
        uint8_t index = p[column];
        if (surfaceBits == 8) return index;
        const PaletteEntry& entry = picture->palette[index];
        return PackRgb565(entry.red, entry.green, entry.blue);
    }
    if (picture->bitsPerPixel == 16) {
        uint16_t pixel;
        std::memcpy(&pixel, p + 2 * column, sizeof pixel);
        return pixel;
    }
    p += 3 * column;
    return PackRgb565(p[2], p[1], p[0]);
}

bool Drawable(const DrawingSurface* surface, const Picture* picture)
{
    if (surface == nullptr || picture == nullptr || surface->pixels == nullptr ||
        picture->pixels == nullptr) {
        return false;
    }
    if (!CanConvert(picture->bitsPerPixel, surface->bitsPerPixel)) {
        SetLastError(platformErrorBitmapUnsupported);
        return false;
    }
    return true;
}

}   // namespace

void PutPicture(DrawingSurface* surface, int x, int y, const Picture* picture, int mode)
{
    (void)mode;
    if (!Drawable(surface, picture)) return;
    ClipRect clip;
    if (!ClipToSurface(surface, x, y, picture, &clip)) return;
    int pictureBytes = picture->bitsPerPixel / 8, surfaceBytes = surface->bitsPerPixel / 8;
    uint16_t lookup[paletteSize];
    if (picture->bitsPerPixel == 8 && surface->bitsPerPixel == 16)
        BuildPaletteLookup(picture, lookup);
    for (int row = 0; row < clip.height; ++row) {
        const uint8_t* source = picture->pixels +
                                static_cast<size_t>(clip.sourceY + row) * picture->rowBytes +
                                static_cast<size_t>(clip.sourceX) * pictureBytes;
        uint8_t* target = surface->pixels +
                          static_cast<size_t>(clip.targetY + row) * surface->rowBytes +
                          static_cast<size_t>(clip.targetX) * surfaceBytes;
        ConvertRow(source, target, clip.width, picture->bitsPerPixel, surface->bitsPerPixel,
                   lookup);
    }
}

void PutPicturePlain(DrawingSurface* surface, int x, int y, const Picture* picture)
{
    if (!Drawable(surface, picture)) return;
    for (int row = 0; row < picture->height; ++row) {
        for (int column = 0; column < picture->width; ++column) {
            int64_t targetX = int64_t{x} + column, targetY = int64_t{y} + row;
            if (targetX < 0 || targetY < 0 || targetX >= surface->width ||
                targetY >= surface->height)
                continue;
            uint16_t pixel = PicturePixelFor(picture, column, row, surface->bitsPerPixel);
            uint8_t* target = surface->pixels + targetY * surface->rowBytes;
            if (surface->bitsPerPixel == 8) {
                target[targetX] = static_cast<uint8_t>(pixel);
            } else {
                StorePixel16(target + 2 * targetX, pixel);
            }
        }
    }
}
