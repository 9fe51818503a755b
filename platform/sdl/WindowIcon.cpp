// SPDX-License-Identifier: MIT
// The window's icon: the game's icon, as the packaging draws it, built into the program as PNG
// bytes and decoded when the window opens.
#include <png.h>

#include <cstring>

#include "platform/sdl/WindowIcon.h"

#include "platform/sdl/SdlState.h"

namespace {

const unsigned char windowIconPng[] = {
#include "WindowIconPng.inc"
};

constexpr int maxIconSize = 64;   // pixels a side: the built-in icon's size

// The decoded icon, RGBA; filled at the first window, kept for the run.
uint32_t iconPixels[maxIconSize * maxIconSize];

// Decodes the icon into iconPixels. Returns its size, or 0 when it cannot be read.
int DecodeIcon()
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, windowIconPng, sizeof windowIconPng)) return 0;
    image.format = PNG_FORMAT_RGBA;
    bool fits = image.width == image.height && image.width <= maxIconSize;
    if (!fits || !png_image_finish_read(&image, nullptr, iconPixels, 0, nullptr)) {
        png_image_free(&image);
        return 0;
    }
    return static_cast<int>(image.width);
}

}   // namespace

int WindowIconSize()
{
    static const int size = DecodeIcon();
    return size;
}

void SetWindowIcon(SDL_Window* window)
{
    int size = WindowIconSize();
    if (size == 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(iconPixels, size, size, 32, size * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
