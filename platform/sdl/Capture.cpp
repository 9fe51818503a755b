// Captures of the presented frames as PNG files (see Capture.h).
//
// The rows are converted one at a time into fixed buffers; apart from what the PNG library
// allocates for itself, a capture allocates nothing. Captures are for checking runs, so they
// favour speed over size (fastest compression).
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/Errors.h"
#include "platform/sdl/SdlState.h"

namespace {

constexpr int rgbBytes = 3;
constexpr int pngBitDepth = 8;
constexpr int fastestCompression = 1;
constexpr int firstPassDigits = 6;
constexpr mode_t captureDirectoryMode = 0755;

// The captures of the current run of the main loop. Written by BeginCaptures and CaptureFrame.
struct CaptureState {
    int32_t enabled;           // 1 while VELMORA_CAPTURE names a directory we can write to
    int32_t every;             // keep passes that are multiples of this (VELMORA_CAPTURE_EVERY)
    char directory[maxCapturePathLength];
};
CaptureState captureState;

// One row on its way to the file: the display's pixels, then their RGB bytes.
uint32_t argbRow[displayWidth];
uint8_t rgbRow[displayWidth * rgbBytes];

void ConvertRowToRgb(const DrawingSurface* surface, int32_t y, const uint32_t* palette)
{
    const uint8_t* in = surface->pixels + static_cast<intptr_t>(y) * surface->rowBytes;
    uint8_t* argb = reinterpret_cast<uint8_t*>(argbRow);
    if (surface->bitsPerPixel == 8) {
        ConvertIndexedRows(in, surface->rowBytes, palette, argb, sizeof argbRow, surface->width, 1);
    } else {
        ConvertRgb565Rows(in, surface->rowBytes, argb, sizeof argbRow, surface->width, 1);
    }
    for (int32_t x = 0; x < surface->width; ++x) {
        rgbRow[x * rgbBytes + 0] = static_cast<uint8_t>(argbRow[x] >> argbRedShift);
        rgbRow[x * rgbBytes + 1] = static_cast<uint8_t>(argbRow[x] >> argbGreenShift);
        rgbRow[x * rgbBytes + 2] = static_cast<uint8_t>(argbRow[x]);
    }
}

// The PNG part of WritePng, apart so that its setjmp frame holds no object that needs cleanup.
bool WritePngRows(std::FILE* file, const DrawingSurface* surface, const uint32_t* palette)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, fastestCompression);
    png_set_IHDR(png, info, surface->width, surface->height, pngBitDepth, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < surface->height; ++y) {
        ConvertRowToRgb(surface, y, palette);
        png_write_row(png, rgbRow);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int CaptureFileName(const char* directory, int32_t pass, char* out, int outSize)
{
    if (directory == nullptr || out == nullptr || outSize <= 0) return 0;
    int length = std::snprintf(out, outSize, "%s/frame-%0*d.png", directory, firstPassDigits, pass);
    if (length < 0 || length >= outSize) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int WritePng(const char* path, const DrawingSurface* surface, const uint32_t* palette)
{
    if (surface == nullptr || surface->pixels == nullptr || surface->width > displayWidth) {
        std::fprintf(stderr, "%s: no picture to capture\n", path);
        return 0;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot write capture: %s\n", path, std::strerror(errno));
        return 0;
    }
    bool written = WritePngRows(file, surface, palette);
    if (std::fclose(file) != 0) written = false;
    if (!written) std::fprintf(stderr, "%s: capture could not be written\n", path);
    return written ? 1 : 0;
}

// The directory is created if it does not exist (one level).
void BeginCaptures()
{
    captureState.enabled = 0;
    captureState.every = ReadIntegerSetting("VELMORA_CAPTURE_EVERY", 1, 1, INT32_MAX);
    const char* directory = RunSetting("VELMORA_CAPTURE");
    if (directory == nullptr || directory[0] == '\0') return;
    char path[maxCapturePathLength];
    if (!CaptureFileName(directory, 0, path, sizeof path)) {
        std::fprintf(stderr, "VELMORA_CAPTURE: directory name too long; no captures\n");
        return;
    }
    std::snprintf(captureState.directory, sizeof captureState.directory, "%s", directory);
    if (mkdir(directory, captureDirectoryMode) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "%s: cannot create capture directory: %s\n", directory,
                     std::strerror(errno));
    }
    captureState.enabled = 1;
}

// A capture that cannot be written is reported and ends the captures of this run, so that a
// full disk gives one message, not one per frame.
void CaptureFrame(int32_t pass)
{
    if (!captureState.enabled || pass % captureState.every != 0) return;
    char path[maxCapturePathLength];
    if (!CaptureFileName(captureState.directory, pass, path, sizeof path) ||
        !WritePng(path, &backSurface, displayPalette)) {
        SetLastError(platformErrorCapture);
        captureState.enabled = 0;
        std::fprintf(stderr, "captures stopped at pass %d\n", pass);
    }
}
