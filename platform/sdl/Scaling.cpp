// SPDX-License-Identifier: MIT
// How the 640 x 480 picture fills the screen.
//
// The renderer's logical size already scales the picture to the window's inside with its aspect
// ratio kept, sharp (nearest) pixels and black borders. On a display whose size is not a whole
// multiple of the picture, nearest scaling makes some pixels a screen pixel wider than others;
// whole-factor scaling (integer_scale in the settings file, or VELMORA_INTEGER_SCALE=1, which
// wins when set) trades the rest of the screen for even pixels: in full screen the picture is
// then scaled by the largest whole factor that fits, centred in a black frame. A window is
// sized to a whole multiple already and is left to the player's resizing. All of it works in
// the renderer's output pixels, so a high-DPI display gets its own pixels' worth of sharpness.
#include "platform/sdl/SdlState.h"

void ApplyPictureScaling()
{
    if (videoState.renderer == nullptr) return;
    int32_t asked = ReadIntegerSetting("VELMORA_INTEGER_SCALE", playerSettings.integerScale, 0, 1);
    bool whole = !videoState.windowed && asked == 1;
    SDL_RenderSetIntegerScale(videoState.renderer, whole ? SDL_TRUE : SDL_FALSE);
}

int QueryPictureScaling(PictureScaling* scaling)
{
    if (scaling == nullptr || videoState.renderer == nullptr || videoState.page == nullptr)
        return 0;
    int width = 0, height = 0;
    SDL_RenderGetLogicalSize(videoState.renderer, &width, &height);
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(videoState.page, &mode);
    scaling->logicalWidth = width;
    scaling->logicalHeight = height;
    scaling->wholeFactors = SDL_RenderGetIntegerScale(videoState.renderer) ? 1 : 0;
    scaling->nearest = mode == SDL_ScaleModeNearest ? 1 : 0;
    scaling->windowed = (SDL_GetWindowFlags(videoState.window) & SDL_WINDOW_FULLSCREEN) == 0 ? 1
                                                                                             : 0;
    SDL_GetWindowSize(videoState.window, &width, &height);
    scaling->windowWidth = width;
    scaling->windowHeight = height;
    scaling->highDpi = (SDL_GetWindowFlags(videoState.window) & SDL_WINDOW_ALLOW_HIGHDPI) != 0 ? 1
                                                                                               : 0;
    return 1;
}
