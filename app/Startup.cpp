// SPDX-License-Identifier: MIT
// Start-up in its required order, the main loop, and shutdown.
#include "app/Startup.h"

#include "app/Autopilot.h"
#include "app/Pass.h"
#include "app/ContentStartup.h"
#include "app/DisplayMode.h"
#include "app/Drawing.h"
#include "app/MouseSetup.h"
#include "app/Options.h"
#include "app/RaceRecords.h"
#include "app/Recording.h"
#include "app/Screens.h"
#include "app/Sound.h"
#include "app/Trace.h"
#include "platform/InputRecorder.h"
#include "platform/Script.h"

// The pictures LoadPictures loaded, by PictureIndex; null before it and where a file failed.
Picture* pictures[pictureCount] = {};

namespace {

constexpr const char* windowTitle = "Velmora";
constexpr int loadWithPalette = 1;

// File names by PictureIndex; "bitmaps\Choosetex.bmp" twice, into two independent pictures.
const char* const pictureFiles[pictureCount] = {
    "bitmaps\\backgr1.bmp",   "bitmaps\\Choosetex.bmp", "bitmaps\\Startup.bmp",
    "bitmaps\\Main1.bmp",     "bitmaps\\Main2.bmp",     "bitmaps\\Main3.bmp",
    "bitmaps\\Choose.bmp",    "bitmaps\\Choosetex.bmp", "bitmaps\\Loser.bmp",
    "bitmaps\\NotGood.bmp",   "bitmaps\\Winner.bmp",    "bitmaps\\Preis.bmp",
    "bitmaps\\NextLevel.bmp", "bitmaps\\Exit.bmp",
};

void IgnoreMouseDown(const Event*) {}
// Full screen and window switch freely; the game needs to know nothing about it.
void IgnoreModeSwitch(const ModeRecord*, int) {}

void RegisterCallbacks()
{
    RegisterDrawCallback(DrawFrame);
    // The draw callback only draws, so it may run again between passes: the game's step runs in
    // the logic callback, and the frames draw the view blended between the last two steps.
    SetDrawBetweenPasses(1);
    // With VELMORA_AUTOPILOT=1 the autopilot's pass runs ahead of each pass's logic.
    UseAutopilotInPass(ReadAutopilotSetting());
    RegisterLogicCallback(GamePass);
    RegisterKeyDownCallback(OnKeyDown);
    RegisterMouseDownCallback(IgnoreMouseDown);
    RegisterModeSwitchCallback(IgnoreModeSwitch);
    RegisterActivateCallback(OnActivate);
    RegisterSuspendCallback(OnSuspend);
}

// Results are kept as they come: a picture that cannot be loaded stays null, and the drawing
// code shows nothing in its place.
void LoadPictures()
{
    for (int i = 0; i < pictureCount; ++i)
        pictures[i] = LoadPicture(pictureFiles[i], loadWithPalette);
}

[[noreturn]] void FailWithLastError() { FatalError(ErrorText(LastErrorCode())); }

// Everything up to the main loop, in its required order. Ends the process with status 1 when
// the framework or the first mode set fails, or when a mesh cannot be loaded.
void StartUp(int argc, char** argv)
{
    int arguments = argc < maxArguments ? argc : maxArguments;
    ParseOptions(arguments, argv);
    ReportUnknownOptions(arguments, argv);
    // A replayed recording names the seed and whether the autopilot drove.
    LoadScriptFromSetting();
    screenState = screenStartup;
    menuIndex = 0;
    chosenVehicle = 0;
    SetDriverOptions(&driverOptions);
    LoadPlayerSettings();
    LongOptions longOptions = ReadLongOptions(arguments, argv);
    if (longOptions.windowed != noWindowChoice) SetWindowedSetting(longOptions.windowed);
    displayHandle = StartFramework(windowTitle);
    if (displayHandle == nullptr) FailWithLastError();
    RegisterCallbacks();
    LoadPictures();
    FindScreenMode(pictureBits);
    PlayCue(cueStartup);   // plays while loading
    LoadContent();         // ends with the mouse set-up
    StartRaceRecords();
    if (SetScreenMode(displayFullScreen) == 0) FailWithLastError();
    UsePicturePalette(pictures[pictureTexturesB]);
    PlayBackgroundLoop(menuLoopSlot);   // an empty slot: cuts the start-up sound
}

// The mouse goes back to the user's settings; the track meshes and the working buffers are
// freed. Opponent meshes, graphs and pictures are left to the end of the process.
void ShutDown()
{
    RestoreMouse();
    StopRaceRecords();
    FreeContent();
    CloseTrace();
    CloseInputRecording();
}

}   // namespace

int RunGame(int argc, char** argv)
{
    StartUp(argc, argv);
    // The trace is ours, not part of the game: it watches the passes from outside.
    if (OpenTraceFromSetting() != 0) RegisterPassEndCallback(TracePassEnd);
    StartRecording(argc, argv);
    RunMainLoop(displayHandle);
    ShutDown();
    return 0;
}
