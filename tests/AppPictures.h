// SPDX-License-Identifier: MIT
// Small stand-ins for the fourteen start-up pictures, for tests of the screens and drawing.
//
// The picture screens get 4 x 4 pictures of 16 bits, each filled with its own colour, so the
// first pixel of a presented frame tells which one was drawn. The 3D screens' sources are
// 8-bit pictures of the sizes the renderers read: the two backgrounds 640 x 480, the two copies
// of the texture picture 64 x 512 with a palette each (different ones, so a test can tell
// which palette reached the display).
#pragma once

#include <cstdint>
#include <vector>

#include "app/Startup.h"
#include "platform/Platform.h"

// The colour of the 16-bit stand-in of picture index.
inline uint16_t StandInColour(int index) { return static_cast<uint16_t>(0x0841 * (index + 1)); }

inline PaletteEntry StandInPaletteEntry(int picture, int entry)
{
    return PaletteEntry{static_cast<uint8_t>(entry), static_cast<uint8_t>(picture * 40),
                        static_cast<uint8_t>(255 - entry), 0};
}

class StandInPictures {
public:
    StandInPictures()
    {
        for (int i = 0; i < pictureCount; ++i) {
            Picture& picture = records_[i];
            picture = Picture{};
            if (i == pictureBackground || i == pictureChoose) {
                Fill(picture, i, 640, 480, 8, 640);
            } else if (i == pictureTexturesA || i == pictureTexturesB) {
                Fill(picture, i, 64, 512, 8, 64);
                for (int e = 0; e < paletteSize; ++e)
                    picture.palette[e] = StandInPaletteEntry(i, e);
                picture.hasPalette = 1;
            } else {
                Fill(picture, i, 4, 4, 16, 8);
                for (int p = 0; p < 16; ++p) {
                    uint16_t colour = StandInColour(i);
                    picture.pixels[2 * p] = static_cast<uint8_t>(colour & 0xFF);
                    picture.pixels[2 * p + 1] = static_cast<uint8_t>(colour >> 8);
                }
            }
        }
    }

    // Puts the stand-ins into the game's picture table.
    void Install()
    {
        for (int i = 0; i < pictureCount; ++i) pictures[i] = &records_[i];
    }

    static void Uninstall()
    {
        for (Picture*& picture : pictures) picture = nullptr;
    }

    Picture& operator[](int index) { return records_[index]; }

private:
    void Fill(Picture& picture, int index, int width, int height, int bits, int rowBytes)
    {
        pixels_[index].assign(static_cast<size_t>(rowBytes) * height,
                              static_cast<uint8_t>(index + 1));
        picture.width = width;
        picture.height = height;
        picture.bitsPerPixel = bits;
        picture.rowBytes = rowBytes;
        picture.pixels = pixels_[index].data();
    }

    Picture records_[pictureCount];
    std::vector<uint8_t> pixels_[pictureCount];
};
