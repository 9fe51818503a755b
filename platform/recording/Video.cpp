// SPDX-License-Identifier: MIT
// The recording platform's display: its two modes, a back buffer in memory, the palette,
// the page flip (a copy into recordedFrontBuffer) and direct access.
#include <cstring>

#include "platform/Errors.h"
#include "platform/recording/RecordingState.h"

namespace {

// The back buffer's memory, big enough for the largest mode, so a mode set never allocates.
uint8_t backBufferPixels[recordedFrameBytes];

constexpr int recordedPageCount = 2;
constexpr char recordedDriverName[] = "recording";

// The mode list: index = modeId.
constexpr int recordedModeBits[] = {8, 16};
constexpr int recordedModeCount = sizeof recordedModeBits / sizeof recordedModeBits[0];

// The depthMask bit that admits bitsPerPixel (8 -> bit 0, 15/16 -> bit 1).
int DepthBit(int bitsPerPixel) { return bitsPerPixel == 8 ? 1 : 2; }

// The id is range-checked before it indexes the mode table, and the depth must then agree with
// that entry: modeId 1 with 8 bits per pixel is refused, because entry 1 is 16.
bool IsOurMode(const ModeRecord* mode)
{
    if (mode->modeId < 0 || mode->modeId >= recordedModeCount) return false;
    return mode->width == recordedScreenWidth && mode->height == recordedScreenHeight &&
           mode->bitsPerPixel == recordedModeBits[mode->modeId];
}

// 0 when the mode can be set, else the error code.
int CheckMode(const ModeRecord* mode)
{
    if (mode == nullptr || !IsOurMode(mode)) return platformErrorInvalidMode;
    // With depthMask 1, an 8-bit mode passes (1 & 1) and a 16-bit one is refused (1 & 2 is 0).
    if ((recordedVideo.options.depthMask & DepthBit(mode->bitsPerPixel)) == 0)
        return platformErrorModeNotSupported;
    return platformOk;
}

}   // namespace

void ResetRecordedVideo()
{
    // Drops the mode and the surface's pixel pointer; the pixel memory lies outside recordedVideo,
    // so it is cleared separately.
    recordedVideo = InitialRecordedVideo();
    std::memset(backBufferPixels, 0, sizeof backBufferPixels);
    std::memset(recordedFrontBuffer, 0, sizeof recordedFrontBuffer);
    std::memset(recordedDisplayPalette, 0, sizeof recordedDisplayPalette);
}

void SetDriverOptions(const DriverOptions* options)
{
    if (options == nullptr) return;
    // A mode already set stays as it is; the new mask counts from the next SetDisplayMode.
    recordedVideo.options = *options;
    RecordCall(recordedSetDriverOptions, nullptr, options->depthMask);
}

// The recording platform draws the 3D screens at the designed size.
void GetFrameSetting(FrameSetting* setting)
{
    if (setting == nullptr) return;
    *setting = FrameSetting{recordedScreenWidth, recordedScreenHeight, recordedScreenWidth,
                            recordedScreenHeight, 0};
}

// Matches size and depth exactly and does not consult depthMask, so a mode found here can still be
// refused by SetDisplayMode. A null mode skips the search but is logged as not found.
int FindDisplayMode(ModeRecord* mode, int width, int height, int bitsPerPixel)
{
    int found = 0;
    for (int id = 0; id < recordedModeCount && mode != nullptr && !found; ++id) {
        if (width != recordedScreenWidth || height != recordedScreenHeight ||
            bitsPerPixel != recordedModeBits[id])
            continue;
        *mode = ModeRecord{};
        mode->width = width;
        mode->height = height;
        mode->bitsPerPixel = bitsPerPixel;
        mode->modeId = id;
        mode->pageCount = recordedPageCount;
        // The size includes the terminator, so the copied name ends properly.
        std::memcpy(mode->driverName, recordedDriverName, sizeof recordedDriverName);
        mode->windowScale = 1;
        found = 1;
    }
    RecordCall(recordedFindDisplayMode, nullptr, width, height, bitsPerPixel, found);
    return found;
}

int SetDisplayMode(const ModeRecord* mode, int windowed, int pageCount, int systemMemory)
{
    int error = CheckMode(mode);
    // Logged before the error is acted on, so refused calls appear too, with zeros for the size
    // and depth of a null mode.
    RecordCall(recordedSetDisplayMode, nullptr, mode != nullptr ? mode->width : 0,
               mode != nullptr ? mode->height : 0, mode != nullptr ? mode->bitsPerPixel : 0,
               windowed, pageCount, systemMemory, error == platformOk);
    // A refused mode returns before any state changes, so the previous mode and picture stay in
    // use.
    if (error != platformOk) {
        SetLastError(error);
        return 0;
    }
    recordedVideo.hasMode = 1;
    recordedVideo.windowed = windowed != 0;
    recordedVideo.mode = *mode;
    DrawingSurface& surface = recordedVideo.surface;
    surface.width = mode->width;
    surface.height = mode->height;
    surface.bitsPerPixel = mode->bitsPerPixel;
    // One byte per pixel at 8 bits, two at 16; FlipPages relies on this to size its copy.
    surface.rowBytes = mode->width * (mode->bitsPerPixel / 8);
    surface.pixels = backBufferPixels;
    // Both modes share this memory, so old pixels would otherwise be read in the new format. The
    // surface's palette is left alone and survives the change.
    std::memset(backBufferPixels, 0, sizeof backBufferPixels);
    return 1;
}

// No signal handlers: tests end their runs themselves.
int QuitSignal() { return 0; }

// There is no window to keep hidden or to show.
void CreateWindowHidden(int) {}
void ShowGameWindow() {}

DrawingSurface* CurrentSurface(Display* display)
{
    (void)display;
    return recordedVideo.hasMode ? &recordedVideo.surface : nullptr;
}

// Changes only the surface's own palette; the display's copy follows when RealizePalette is
// called. The log keeps the count as asked for, before clipping.
void SetPalette(DrawingSurface* surface, const PaletteEntry* entries, int count, int first)
{
    RecordCall(recordedSetPalette, nullptr, count, first);
    if (surface == nullptr || entries == nullptr || first < 0 || count <= 0 || first >= paletteSize)
        return;
    // Ten entries starting at paletteSize - 6 are cut to 6. Subtracting avoids the overflow that
    // first + count could cause.
    if (count > paletteSize - first) count = paletteSize - first;
    std::memcpy(surface->palette + first, entries, sizeof(PaletteEntry) * count);
}

void RealizePalette(Display* display, int count, int first, int waitRetrace)
{
    (void)display;
    RecordCall(recordedRealizePalette, nullptr, count, first, waitRetrace);
    if (first < 0 || count <= 0 || first >= paletteSize) return;
    if (count > paletteSize - first) count = paletteSize - first;
    std::memcpy(recordedDisplayPalette + first, recordedVideo.surface.palette + first,
                sizeof(PaletteEntry) * count);
}

void FlipPages(Display* display, int wait)
{
    (void)display;
    (void)wait;
    ++recordedFlipCount;
    // The flip is counted even without a mode, but pixels is still null then, so nothing may be
    // copied.
    if (!recordedVideo.hasMode) return;
    const DrawingSurface& surface = recordedVideo.surface;
    // Copies only the current mode's bytes: after a change from 16 to 8 bits, the rest of the
    // front buffer keeps what it held.
    std::memcpy(recordedFrontBuffer, surface.pixels,
                static_cast<size_t>(surface.rowBytes) * surface.height);
}

void BeginDirectAccess(DrawingSurface* surface)
{
    (void)surface;
    // Counts nesting: the depth returns to its earlier value only when each begin is matched by an
    // end.
    ++recordedDirectAccessDepth;
}

void EndDirectAccess(DrawingSurface* surface)
{
    (void)surface;
    --recordedDirectAccessDepth;
}

int RecordedWindowed() { return recordedVideo.windowed; }

const ModeRecord* RecordedCurrentMode()
{
    // Points at the platform's own copy, which the next successful SetDisplayMode overwrites in
    // place.
    return recordedVideo.hasMode ? &recordedVideo.mode : nullptr;
}
