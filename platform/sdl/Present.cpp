// SPDX-License-Identifier: MIT
// The palette, the page flip and direct access to the back buffer.
//
// The game draws into a back buffer in system memory (8-bit palette indices or RGB565). A page
// flip converts it into the hidden page, a streaming texture of 32-bit pixels, and has the
// renderer show that page scaled to the window with black borders. The display is never waited
// for: the pace of the flips is ours (Pacing.cpp).
#include <cstring>

#include "platform/Errors.h"
#include "platform/sdl/SdlState.h"

namespace {

constexpr uint32_t opaqueAlpha = 0xFF000000u;

// RGB565: red in bits 11-15, green in bits 5-10, blue in bits 0-4.
constexpr int rgb565RedShift = 11;
constexpr int rgb565GreenShift = 5;
constexpr uint32_t fiveBitMask = 0x1F;
constexpr uint32_t sixBitMask = 0x3F;

// Widens a channel of bits bits to 8 bits by repeating its top bits below it.
constexpr uint32_t WidenChannel(uint32_t value, int bits)
{
    return (value << (8 - bits)) | (value >> (2 * bits - 8));
}

bool ValidPaletteRange(int count, int first)
{
    return first >= 0 && count >= 0 && count <= paletteSize - first;
}

}   // namespace

uint32_t ArgbFromPalette(PaletteEntry entry)
{
    return opaqueAlpha | (uint32_t{entry.red} << argbRedShift) |
           (uint32_t{entry.green} << argbGreenShift) | uint32_t{entry.blue};
}

uint32_t ArgbFromRgb565(uint16_t pixel)
{
    uint32_t red = WidenChannel((pixel >> rgb565RedShift) & fiveBitMask, 5);
    uint32_t green = WidenChannel((pixel >> rgb565GreenShift) & sixBitMask, 6);
    uint32_t blue = WidenChannel(pixel & fiveBitMask, 5);
    return opaqueAlpha | (red << argbRedShift) | (green << argbGreenShift) | blue;
}

void ConvertRgb565Rows(const uint8_t* src, int32_t srcRowBytes, uint8_t* dst, int32_t dstRowBytes,
                       int32_t width, int32_t height)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = src + static_cast<intptr_t>(y) * srcRowBytes;
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + static_cast<intptr_t>(y) * dstRowBytes);
        for (int32_t x = 0; x < width; ++x) {
            uint16_t pixel;
            std::memcpy(&pixel, in + 2 * x, sizeof pixel);
            out[x] = ArgbFromRgb565(pixel);
        }
    }
}

void UploadFrame()
{
    if (videoState.page == nullptr || backSurface.pixels == nullptr) return;
    void* pagePixels = nullptr;
    int pageRowBytes = 0;
    // The page holds the largest frame; the mode's size is its top left corner.
    const SDL_Rect used = {0, 0, backSurface.width, backSurface.height};
    if (SDL_LockTexture(videoState.page, &used, &pagePixels, &pageRowBytes) != 0) {
        SetLastError(platformErrorFlip);
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(pagePixels);
    if (backSurface.bitsPerPixel == 8) {
        ConvertIndexedRows(backSurface.pixels, backSurface.rowBytes, displayPalette, out,
                           pageRowBytes, backSurface.width, backSurface.height);
    } else {
        ConvertRgb565Rows(backSurface.pixels, backSurface.rowBytes, out, pageRowBytes,
                          backSurface.width, backSurface.height);
    }
    SDL_UnlockTexture(videoState.page);
}

// Shows the hidden page: the renderer's logical size scales it to the window's inside, keeping
// the aspect ratio, and the rest of the window is cleared to black. On the dummy video driver
// the window cannot be seen, so the page is filled but not drawn: scaling it into the invisible
// window would cost headless runs most of their time.
void PresentFrame()
{
    UploadFrame();
    if (videoState.dummyDriver) return;
    SDL_SetRenderDrawColor(videoState.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(videoState.renderer);
    const SDL_Rect used = {0, 0, backSurface.width, backSurface.height};
    if (SDL_RenderCopy(videoState.renderer, videoState.page, &used, nullptr) != 0) {
        SetLastError(platformErrorFlip);
    }
    SDL_RenderPresent(videoState.renderer);
}

// Drawing one frame per pass, the pass waits for its deadline first and then shows its page,
// so pages appear at an even pace however long the drawing took. Drawing between passes, the
// main loop has waited for the frame's refresh tick already. wait (for the retrace) is advisory
// and not used: the pace is ours, the same on any refresh rate. Between passes, a capture takes
// the first frame of each pass.
void FlipPages(Display* display, int wait)
{
    (void)wait;
    if (display == nullptr || videoState.renderer == nullptr || !videoState.hasMode) {
        SetLastError(platformErrorNoSurface);
        return;
    }
    if (!DrawingBetweenPasses()) PaceFrame();
    PresentFrame();
    CountPresent();
    if (!DrawingBetweenPasses() || PassPresentCount() == 1) CaptureFrame(mainLoop.pass);
    NoteFrameHash(mainLoop.pass, &backSurface, displayPalette);
}

// Entries outside 0..255 are refused as a whole: nothing is stored.
void SetPalette(DrawingSurface* surface, const PaletteEntry* entries, int count, int first)
{
    if (surface == nullptr || entries == nullptr || !ValidPaletteRange(count, first)) {
        SetLastError(platformErrorInvalidArgument);
        return;
    }
    std::memcpy(surface->palette + first, entries, sizeof(PaletteEntry) * count);
}

// Makes the back buffer's palette entries first .. first + count - 1 the display's. They show
// from the next page flip on.
void RealizePalette(Display* display, int count, int first, int waitRetrace)
{
    (void)waitRetrace;
    if (display == nullptr || !ValidPaletteRange(count, first)) {
        SetLastError(platformErrorInvalidArgument);
        return;
    }
    for (int i = first; i < first + count; ++i) {
        displayPalette[i] = ArgbFromPalette(backSurface.palette[i]);
    }
}

// The back buffer lives in system memory and nothing else writes it, so access needs no lock;
// the bracket stays so that drawing code states where it writes pixels.
void BeginDirectAccess(DrawingSurface* surface) { (void)surface; }

void EndDirectAccess(DrawingSurface* surface) { (void)surface; }
