// SPDX-License-Identifier: MIT
// The size of the 3D screens' frame (the resolution setting) and the memory it needs.
//
// The picture screens are 640 x 480 pictures, scaled to the screen. The 3D screens are drawn at
// the frame's size: 640 x 480 as designed, a size the player named, or the renderer's own output
// size (the desktop's full screen, the window's in a window). Everything a frame needs beyond the
// designed size (the back buffer's pixels, the hidden page, the screenshots' copies) is sized
// once at start-up for the largest frame the setting allows, so neither a frame nor a change of
// the window's size allocates: a window smaller than that is drawn at its own size inside the
// buffers, a larger one at the largest size and scaled.
#include "platform/sdl/FrameSize.h"

#include <new>

#include "platform/sdl/SdlState.h"

FrameState frameState = {displayWidth, displayHeight, displayWidth, displayHeight, nullptr, 0, 1.0};

namespace {

// The frame size the setting asks for now: the renderer's output (or the desktop before there
// is a window) for desktop, else the size named; never beyond the largest.
void AskedFrameSize(int32_t* width, int32_t* height)
{
    *width = playerSettings.resolutionWidth;
    *height = playerSettings.resolutionHeight;
    if (*width == desktopResolution) {
        int w = frameState.largestWidth, h = frameState.largestHeight;
        if (videoState.renderer != nullptr) SDL_GetRendererOutputSize(videoState.renderer, &w, &h);
        *width = w;
        *height = h;
    }
    if (*width < minResolutionWidth) *width = minResolutionWidth;
    if (*height < minResolutionHeight) *height = minResolutionHeight;
    if (*width > frameState.largestWidth) *width = frameState.largestWidth;
    if (*height > frameState.largestHeight) *height = frameState.largestHeight;
}

// The renderer's output pixels per frame pixel when a width x height picture is scaled to fit.
double FitScale(int32_t width, int32_t height)
{
    int w = width, h = height;
    if (videoState.renderer != nullptr) SDL_GetRendererOutputSize(videoState.renderer, &w, &h);
    const double byWidth = static_cast<double>(w) / width;
    const double byHeight = static_cast<double>(h) / height;
    return byWidth < byHeight ? byWidth : byHeight;
}

}   // namespace

int SizeFrameBuffers()
{
    int32_t width = playerSettings.resolutionWidth;
    int32_t height = playerSettings.resolutionHeight;
    if (width == desktopResolution) {
        SDL_DisplayMode desktop;
        width = displayWidth;
        height = displayHeight;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    if (width < minResolutionWidth) width = minResolutionWidth;
    if (height < minResolutionHeight) height = minResolutionHeight;
    if (width > maxFrameWidth) width = maxFrameWidth;
    if (height > maxFrameHeight) height = maxFrameHeight;
    frameState.largestWidth = width;
    frameState.largestHeight = height;
    frameState.width = width;
    frameState.height = height;
    const size_t bytes = static_cast<size_t>(width) * height;
    if (bytes <= static_cast<size_t>(displayWidth) * displayHeight * maxBytesPerPixel) return 1;
    frameState.memory = new (std::nothrow) uint8_t[bytes]();
    frameState.memoryBytes = frameState.memory != nullptr ? bytes : 0;
    return frameState.memory != nullptr && SizeScreenshotBuffers(width, height) ? 1 : 0;
}

void ChooseFrameSize() { AskedFrameSize(&frameState.width, &frameState.height); }

void NoteFrameScale(int32_t width, int32_t height)
{
    // SDL hands the mouse's motion over in the pixels of the picture shown; the game steers in
    // the pixels of 640 x 480, whatever the frame's size.
    frameState.motionScale = 1.0;
    if (width != displayWidth || height != displayHeight)
        frameState.motionScale = FitScale(width, height) / FitScale(displayWidth, displayHeight);
}

void FollowWindowSize()
{
    if (playerSettings.resolutionWidth != desktopResolution) return;
    int32_t width = 0, height = 0;
    AskedFrameSize(&width, &height);
    if (width == frameState.width && height == frameState.height) return;
    frameState.width = width;
    frameState.height = height;
    ResizeIndexedMode(width, height);
}

void GetFrameSetting(FrameSetting* setting)
{
    if (setting == nullptr) return;
    if (videoState.renderer != nullptr && playerSettings.resolutionWidth == desktopResolution &&
        !(videoState.hasMode && videoState.mode.bitsPerPixel == 8)) {
        ChooseFrameSize();
    }
    *setting = FrameSetting{frameState.width, frameState.height, frameState.largestWidth,
                            frameState.largestHeight, playerSettings.farView};
}
