// SPDX-License-Identifier: MIT
// velmora-movie: the film the menu's movie entry starts ("MOVIE.EXE"). A window shows the
// autopilot racing the last level against the six opponents, seen from its vehicle and drawn by
// the game's own renderer, for about half a minute. Any key or closing the window ends it
// early; so does reaching the end piece, before the finish would turn the window into the
// game's result screen.
//
// It is the game's code on the SDL platform with a different shell: the same content start-up,
// race, autopilot and race frame. The run settings work as in the game (VELMORA_SEED,
// VELMORA_CAPTURE, VELMORA_FRAMES, ...); the game itself starts it without them.
#include "app/ContentStartup.h"
#include "app/DisplayMode.h"
#include "app/Drawing.h"
#include "app/MouseSetup.h"
#include "app/Options.h"
#include "app/Screens.h"
#include "app/Startup.h"
#include "autopilot/Autopilot.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "platform/Platform.h"
#include "sim/Mouse.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "sim/RaceRules.h"

namespace {

constexpr const char* windowTitle = "Velmora movie";
constexpr int filmLevel = 5;      // the longest level: the film ends before its finish
constexpr int filmVehicle = 1;    // the slowest vehicle, the longest look at the track
constexpr int filmPasses = 900;   // half a minute at the platform's 30 passes a second
constexpr int loadWithPalette = 1;

int32_t passesShown = 0;

// Whether the player has reached the end piece (never on a track without one).
bool OnEndPiece()
{
    const int end = FindEndSegment();
    return end >= 0 && player.segment >= end;
}

// Any key ends the film.
void EndOnKey(const Event*) { RequestQuit(); }

// The window was created hidden, so the desktop never sees it appear and vanish while the
// renderer is set up (the game waiting for the film takes such a flicker for the film's end);
// it shows once the first frame is on it.
void ShowAfterFirstFrame(int32_t pass)
{
    if (pass == 0) ShowGameWindow();
}

// Before each frame: the film's end, then the autopilot's keys and the driving step. Motion of
// the real mouse is dropped, so only the autopilot steers.
void FilmLogic()
{
    if (++passesShown >= filmPasses || screenState != screenRace || OnEndPiece()) {
        RequestQuit();
    }
    SetCursorPosition(mouseState.centreX, mouseState.centreY);
    DriveAutopilot();
    GameLogic();
}

[[noreturn]] void FailWithLastError() { FatalError(ErrorText(LastErrorCode())); }

// The race's pictures: the palette and textures of the selection picture's second copy and the
// first copy's textures, as the game's race uses them.
void SetUpPictures()
{
    pictures[pictureBackground] = LoadPicture("bitmaps\\backgr1.bmp", loadWithPalette);
    pictures[pictureTexturesA] = LoadPicture("bitmaps\\Choosetex.bmp", loadWithPalette);
    pictures[pictureTexturesB] = LoadPicture("bitmaps\\Choosetex.bmp", loadWithPalette);
    UsePicturePalette(pictures[pictureTexturesB]);
    SetRenderSources(pictures[pictureBackground], pictures[pictureTexturesA]);
}

}   // namespace

int main()
{
    EnterDataFolder();
    SetDriverOptions(&driverOptions);
    displayHandle = StartFramework(windowTitle);
    if (displayHandle == nullptr) FailWithLastError();
    SetCloseQuestion(0);   // closing the film's window just ends it
    RegisterDrawCallback(DrawFrame);
    RegisterLogicCallback(FilmLogic);
    RegisterKeyDownCallback(EndOnKey);
    RegisterPassEndCallback(ShowAfterFirstFrame);

    FindScreenMode(indexedBits);
    LoadContent();
    RestoreMouse();   // the pointer stays the desktop's: the film is only watched
    CreateWindowHidden(1);
    if (SetScreenMode(displayWindowed) == 0) FailWithLastError();
    SetUpPictures();

    chosenVehicle = filmVehicle;
    levelNumber = filmLevel;
    screenState = screenRace;
    StartRace(levelNumber);
    RunMainLoop(displayHandle);
    FreeContent();
    return 0;
}
