// SPDX-License-Identifier: MIT
// Captures of the presented frames as PNG files (see Capture.h).
//
// The rows are converted one at a time into fixed buffers; apart from what the PNG library
// allocates for itself, a capture allocates nothing. Captures are for checking runs, so they
// favour speed over size (fastest compression).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Errors.h"
#include "platform/RunFiles.h"
#include "platform/sdl/FramePng.h"
#include "platform/sdl/SdlState.h"

namespace {

constexpr int firstPassDigits = 6;
constexpr mode_t captureDirectoryMode = 0755;
constexpr mode_t captureFileMode = 0644;
constexpr char partSuffix[] = ".part";   // a capture being written

// The captures of the current run of the main loop. Written by BeginCaptures and CaptureFrame.
struct CaptureState {
    int32_t enabled;   // 1 while VELMORA_CAPTURE names a directory we can write to
    int32_t every;     // keep passes that are multiples of this (VELMORA_CAPTURE_EVERY)
    char directory[maxCapturePathLength];
};
CaptureState captureState;

// One row on its way to the file: the display's pixels, then their RGB bytes.
uint32_t argbRow[maxFrameWidth];
uint8_t rgbRow[maxFrameWidth * pngRgbBytes];

// Creates the part file of a capture for writing: a new file of our own, never through a
// symlink and never an existing FIFO, device or file planted under its name. Something left
// there (a run killed while writing, or anything else) is removed first: the name is ours.
std::FILE* CreatePartFile(const char* partPath)
{
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int file = open(partPath, flags, captureFileMode);
    if (file < 0 && errno == EEXIST && unlink(partPath) == 0)
        file = open(partPath, flags, captureFileMode);
    if (file < 0) return nullptr;
    std::FILE* stream = fdopen(file, "wb");
    if (stream == nullptr) close(file);
    return stream;
}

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
    if (surface == nullptr || surface->pixels == nullptr || surface->width > maxFrameWidth) {
        std::fprintf(stderr, "%s: no picture to capture\n", path);
        return 0;
    }
    char partPath[maxCapturePathLength + sizeof partSuffix];
    std::snprintf(partPath, sizeof partPath, "%s%s", path, partSuffix);
    std::FILE* file = CreatePartFile(partPath);
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot write capture: %s; captures stopped\n", path,
                     std::strerror(errno));
        return 0;
    }
    const PngFrame frame = {surface->width,    surface->height, surface->bitsPerPixel,
                            surface->rowBytes, surface->pixels, palette};
    bool written = WriteFramePng(file, frame, pngFastestCompression, argbRow, rgbRow);
    if (std::fclose(file) != 0) written = false;
    if (written && std::rename(partPath, path) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "%s: capture could not be written: %s; captures stopped\n", path,
                     std::strerror(errno));
        std::remove(partPath);
    }
    return written ? 1 : 0;
}

// The directory is created if it does not exist (one level); a relative name is taken from the
// folder the game was started in. Anything there that is not a directory is refused at once.
void BeginCaptures()
{
    captureState.enabled = 0;
    captureState.every = ReadIntegerSetting("VELMORA_CAPTURE_EVERY", 1, 1, INT32_MAX);
    const char* setting = RunSetting("VELMORA_CAPTURE");
    if (setting == nullptr || setting[0] == '\0') return;
    char joined[maxRunPathLength];
    const char* directory = StartFolderPath(setting, joined, sizeof joined);
    char path[maxCapturePathLength];
    if (directory == nullptr || !CaptureFileName(directory, 0, path, sizeof path)) {
        std::fprintf(stderr, "VELMORA_CAPTURE: directory name too long; no captures\n");
        return;
    }
    std::snprintf(captureState.directory, sizeof captureState.directory, "%s", directory);
    struct stat status;
    if (mkdir(directory, captureDirectoryMode) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "VELMORA_CAPTURE %s: cannot create directory: %s; no captures\n",
                     setting, std::strerror(errno));
        SetLastError(platformErrorCapture);
        return;
    }
    if (stat(directory, &status) != 0 || !S_ISDIR(status.st_mode)) {
        std::fprintf(stderr, "VELMORA_CAPTURE %s: not a directory; no captures\n", setting);
        SetLastError(platformErrorCapture);
        return;
    }
    captureState.enabled = 1;
}

// A capture that cannot be written is reported (by WritePng, with the pass's file name) and
// ends the captures of this run, so that a full disk gives one message, not one per frame.
void CaptureFrame(int32_t pass)
{
    if (!captureState.enabled || pass % captureState.every != 0) return;
    char path[maxCapturePathLength];
    const bool named = CaptureFileName(captureState.directory, pass, path, sizeof path) != 0;
    if (!named) std::fprintf(stderr, "VELMORA_CAPTURE: name too long; captures stopped\n");
    if (!named || !WritePng(path, &backSurface, displayPalette)) {
        SetLastError(platformErrorCapture);
        captureState.enabled = 0;
    }
}
