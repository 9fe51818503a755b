// SPDX-License-Identifier: MIT
// Shared set-up of the SDL platform tests: the framework on SDL's dummy drivers, started once
// per test program, and a clean slate of callbacks and run settings for each test.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Script.h"

inline Display* TestDisplay()
{
    static Display* display = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return StartFramework("Velmora test");
    }();
    return display;
}

inline void ClearCallbacks()
{
    RegisterDrawCallback(nullptr);
    RegisterLogicCallback(nullptr);
    RegisterKeyDownCallback(nullptr);
    RegisterMouseDownCallback(nullptr);
    RegisterModeSwitchCallback(nullptr);
    RegisterActivateCallback(nullptr);
    RegisterSuspendCallback(nullptr);
    RegisterPassEndCallback(nullptr);
}

inline void ClearRunSettings()
{
    const char* names[] = {"VELMORA_FRAMES", "VELMORA_INPUT", "VELMORA_CAPTURE",
                           "VELMORA_CAPTURE_EVERY", "VELMORA_FPS"};
    for (const char* name : names) unsetenv(name);
    ClearScript();
}

// Sets the 640 x 480 mode of the given depth; the test fails if that does not work.
inline bool SetTestMode(int bitsPerPixel, int windowed)
{
    ModeRecord mode = {};
    return FindDisplayMode(&mode, 640, 480, bitsPerPixel) == 1 &&
           SetDisplayMode(&mode, windowed, 2, 1) == 1;
}

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Reads a PNG as 8-bit RGB; an empty result when it cannot be read.
inline std::vector<Rgb> ReadPng(const std::string& path, int* width, int* height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<Rgb> pixels(image.width * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}
