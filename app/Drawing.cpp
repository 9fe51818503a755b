// SPDX-License-Identifier: MIT
// The draw callback of every pass, the display palette of the 8-bit screens, and the pixel sources
// the two 3D screens draw from.
#include "app/Drawing.h"

#include "app/FrameView.h"
#include "app/Pass.h"
#include "app/Pause.h"
#include "app/RaceRecords.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "render/Hud.h"
#include "render/Preview.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "sim/Mouse.h"

namespace {

constexpr int replaceMode = 0;   // PutPicture: the picture replaces what was there
constexpr int flipWait = 2;      // FlipPages: bit 0 clear, no wait for the retrace
constexpr int waitForRetrace = 1;
constexpr int fullWidth = 640;   // size of the full-screen pictures and the 3D view
constexpr int fullHeight = 480;
constexpr int tileRowBytes = 64;                       // a 64 x 64 tile, one byte per texel
constexpr int tilesInPicture = textureSlotCount - 1;   // slots 0 and 1 share the first tile

// Stand-ins for a background or texture picture that is missing or too small: palette index
// 0 everywhere, so the 3D screens draw plain areas instead of reading past a picture's pixels.
uint8_t blankBackground[fullWidth * fullHeight];
uint8_t blankTextures[tilesInPicture * textureBytes];

bool IsUsableBackground(const Picture* picture)
{
    return picture != nullptr && picture->pixels != nullptr &&
           picture->bitsPerPixel == indexedBits && picture->width >= fullWidth &&
           picture->height >= fullHeight && picture->rowBytes >= picture->width;
}

// The tiles lie one after another in a picture 64 pixels wide, so its rows must be exactly
// 64 bytes long and hold at least eight tiles.
bool IsUsableTexturePicture(const Picture* picture)
{
    return picture != nullptr && picture->pixels != nullptr &&
           picture->bitsPerPixel == indexedBits && picture->rowBytes == tileRowBytes &&
           picture->height >= tilesInPicture * (textureBytes / tileRowBytes);
}

// The picture of a menu entry, or null for an index no key produces.
const Picture* MenuPicture(int entry)
{
    if (entry < 0 || entry >= menuEntryCount) return nullptr;
    return pictures[pictureMain1 + entry];
}

// The full-screen picture of a picture screen; null for the 3D screens, for the menu while
// the movie is away, and for a picture that could not be loaded.
const Picture* ScreenPicture()
{
    switch (screenState) {
        case screenStartup: return pictures[pictureStartup];
        case screenMovieLaunch: return pictures[pictureMain1];
        case screenMainMenu: return movieActive == 0 ? MenuPicture(menuIndex) : nullptr;
        case screenNotGood: return pictures[pictureNotGood];
        case screenWinner: return pictures[menuIndex % 2 == 0 ? pictureWinner : picturePreis];
        case screenNextLevel: return pictures[pictureNextLevel];
        case screenLoser: return pictures[pictureLoser];
        case screenExit: return pictures[pictureExit];
        default: return nullptr;
    }
}

}   // namespace

// A race frame: the view of the pass (blended between the last two steps for a frame between
// passes) through the pipeline into spans, the bars and the pixels. In the pass's first frame
// the mouse is read during the long drawing steps, so that no motion is lost while a frame is
// drawn; a race that ended in this pass's step has switched to 16 bits, so its view is not
// drawn.
void RaceFrame()
{
    // While paused the mouse is not read (the window lets go of the pointer) and every frame
    // shows the latest step as it stands.
    const bool first = FrameInPass() == 0 && racePaused == 0;
    const View& view = FrameView(racePaused != 0 ? 1.0f : FrameBlend());
    BeginRaceDrawing(view);
    if (first) CollectMouseMotion();
    EnterDrawList(view);
    if (first) CollectMouseMotion();
    ScanEdges();
    if (first) CollectMouseMotion();
    AddRaceBars(view);
    DrawRaceSpans(CurrentSurface(displayHandle));
    DrawHud(RaceHudView(), CurrentSurface(displayHandle));
    if (first) CollectMouseMotion();
}

// The selection screen's turning model, as the pass's step left it.
void PreviewFrame()
{
    BuildPreviewSpans(FrameView(FrameBlend()));
    DrawPreviewSpans(CurrentSurface(displayHandle));
}

// The draw callback. The whole screen is drawn again every frame; nothing tracks what changed.
// The pass's first frame of a race whose step ended it still draws the race (which reads the
// mouse), and the result screen's picture takes its place: no pass presents an empty frame.
void DrawFrame()
{
    const bool raced = FrameInPass() == 0 && SteppedScreen() == screenRace;
    if (screenState == screenVehicleSelect) {
        PreviewFrame();
    } else if (screenState == screenRace || raced) {
        RaceFrame();
    }
    if (screenState != screenVehicleSelect && screenState != screenRace) {
        const Picture* picture = ScreenPicture();
        DrawingSurface* surface = CurrentSurface(displayHandle);
        if (picture != nullptr && surface != nullptr)
            PutPicture(surface, 0, 0, picture, replaceMode);
    }
    FlipPages(displayHandle, flipWait);
}

// All 256 entries, on the back buffer and then the display. A picture that is missing or has
// no palette leaves the display palette as it was.
void UsePicturePalette(const Picture* picture)
{
    if (picture == nullptr || picture->hasPalette == 0) return;
    DrawingSurface* surface = CurrentSurface(displayHandle);
    if (surface != nullptr) SetPalette(surface, picture->palette, paletteSize, 0);
    RealizePalette(displayHandle, paletteSize, 0, waitForRetrace);
}

// The renderers read the pictures' pixels in place. A picture they cannot read safely (missing,
// not 8 bits, too small) is replaced by a blank stand-in of the size they expect.
void SetRenderSources(const Picture* background, const Picture* textures)
{
    if (IsUsableBackground(background)) {
        backgroundPixels = background->pixels;
        backgroundRowBytes = background->rowBytes;
        backgroundWidth = background->width;
        backgroundHeight = background->height;
    } else {
        backgroundPixels = blankBackground;
        backgroundRowBytes = fullWidth;
        backgroundWidth = fullWidth;
        backgroundHeight = fullHeight;
    }
    const uint8_t* tiles = IsUsableTexturePicture(textures) ? textures->pixels : blankTextures;
    textureSlots[0] = tiles;
    for (int slot = 1; slot < textureSlotCount; ++slot) {
        textureSlots[slot] = tiles + textureBytes * (slot - 1);
    }
}
