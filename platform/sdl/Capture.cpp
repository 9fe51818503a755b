// SPDX-License-Identifier: MIT
// Captures of the presented frames as PNG files (see Capture.h).
//
// The rows are converted one at a time into fixed buffers; apart from what the PNG library
// allocates for itself, a capture allocates nothing. Captures are for checking runs, so they
// favour speed over size (fastest compression).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Errors.h"
#include "platform/sdl/FramePng.h"
#include "platform/sdl/SdlState.h"

namespace {

constexpr int firstPassDigits = 6;
constexpr mode_t captureDirectoryMode = 0755;
constexpr char partSuffix[] = ".part";   // a capture being written

// The captures of the current run of the main loop. Written by BeginCaptures and CaptureFrame.
struct CaptureState {
    int32_t enabled;   // 1 while VELMORA_CAPTURE names a directory we can write to
    int32_t every;     // keep passes that are multiples of this (VELMORA_CAPTURE_EVERY)
    char directory[maxCapturePathLength];
};
CaptureState captureState;

// One row on its way to the file: the display's pixels, then their RGB bytes.
uint32_t argbRow[displayWidth];
uint8_t rgbRow[displayWidth * pngRgbBytes];

}   // namespace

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

// The file is written under a temporary name and renamed into place once it is complete, so
// that a failure (a full disk) never leaves a truncated picture under the capture's name.
int WritePng(const char* path, const DrawingSurface* surface, const uint32_t* palette)
{
    if (surface == nullptr || surface->pixels == nullptr || surface->width > displayWidth) {
        std::fprintf(stderr, "%s: no picture to capture\n", path);
        return 0;
    }
    char partPath[maxCapturePathLength + sizeof partSuffix];
    std::snprintf(partPath, sizeof partPath, "%s%s", path, partSuffix);
    std::FILE* file = std::fopen(partPath, "wbe");
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot write capture: %s\n", path, std::strerror(errno));
        return 0;
    }
    const PngFrame frame = {surface->width,    surface->height, surface->bitsPerPixel,
                            surface->rowBytes, surface->pixels, palette};
    bool written = WriteFramePng(file, frame, pngFastestCompression, argbRow, rgbRow);
    if (std::fclose(file) != 0) written = false;
    if (written && std::rename(partPath, path) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "%s: capture could not be written: %s\n", path, std::strerror(errno));
        std::remove(partPath);
    }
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
