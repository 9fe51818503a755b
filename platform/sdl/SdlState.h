// SPDX-License-Identifier: MIT
// State and internal operations shared by the files of the SDL half of the platform.
//
// Ownership: this header and Video.cpp, Present.cpp, Events.cpp, Activation.cpp, Keyboard.cpp,
// Mouse.cpp, MainLoop.cpp, Pacing.cpp, Capture.cpp and FatalError.cpp belong to the display and
// input half; Gamepad.cpp, Screenshot.cpp and Scaling.cpp are the player's comforts beside it. Sound.cpp and Program.cpp (the other half) may include it to ask whether SDL runs
// on its dummy video driver (IsDummyVideo) or which pass the main loop is in (mainLoop.pass);
// nothing else here is meant for them. The last error code lives in platform/Errors.h.
//
// Only platform/sdl/*.cpp include this file: it pulls in SDL.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/Callbacks.h"
#include "platform/Platform.h"
#include "platform/sdl/Activation.h"
#include "platform/sdl/Capture.h"
#include "platform/sdl/FrameHash.h"
#include "platform/sdl/FrameSize.h"
#include "platform/sdl/Gamepad.h"
#include "platform/sdl/Keyboard.h"
#include "platform/sdl/Mouse.h"
#include "platform/sdl/Pacing.h"
#include "platform/sdl/PlayerSettings.h"
#include "platform/sdl/Present.h"
#include "platform/sdl/Scaling.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/Sound.h"

// The running framework. The game holds a pointer to it as its display handle; everything it
// stands for lives in the records below.
struct Display {
    int32_t started;   // 1 after a successful StartFramework
};

constexpr int maxTitleLength = 128;   // window title, terminator included; longer is cut

// The window, its renderer and the mode last set. One instance, videoState (Video.cpp).
struct VideoState {
    SDL_Window* window;       // null until the first mode set and after the main loop ends
    SDL_Renderer* renderer;   // created with the window; never waits for the retrace
    SDL_Texture* page;   // the hidden page, ARGB8888, for the largest frame; the mode's size used
    int32_t hasMode;     // 1 once a mode was set on the current window
    int32_t windowed;    // 1 in a window, 0 full screen (desktop resolution)
    ModeRecord mode;     // the record of the mode last set
    int32_t pageCount;   // as passed to the last successful mode set
    int32_t systemMemory;
    int32_t dummyDriver;    // 1 on SDL's dummy video driver: no message boxes, unpaced
    int32_t createHidden;   // 1: the window is created hidden (CreateWindowHidden)
    char title[maxTitleLength];
};
extern VideoState videoState;
extern Display runningDisplay;   // the one framework; StartFramework hands out its address

// The back buffer of the current mode. Its pixel memory is one static block big enough for the
// largest mode, so a mode set never allocates. pixels is null before the first mode set.
extern DrawingSurface backSurface;

// The realised display palette as ARGB8888, written by RealizePalette, read by every
// presentation and capture of an 8-bit frame. Starts black.
extern uint32_t displayPalette[paletteSize];

// The registered callbacks; null where none is registered (Video.cpp).
using Callbacks = RegisteredCallbacks;
extern Callbacks callbacks;

// The main loop's progress (MainLoop.cpp).
struct MainLoopState {
    int32_t pass;            // the pass running now, counted from 0; stays after the loop
    int32_t quitRequested;   // 1: the loop ends when the current pass is done
    int32_t active;          // 0 while the game is suspended: no draw callback
    int32_t passLimit;       // VELMORA_FRAMES; -1 when unset
};
extern MainLoopState mainLoop;

// Video.cpp
bool IsDummyVideo();
// Sets the current mode again with the other windowed flag and tells the mode-switch
// notification; does nothing when no notification is registered.
void SwitchWindowedFlag(int windowed);
// Destroys the window and its renderer; the back buffer stays, but there is no mode any more.
void CloseDisplay();

// WindowIcon.cpp: gives the window the game's icon (nothing when it cannot be decoded).
void SetWindowIcon(SDL_Window* window);

// Events.cpp: every queued SDL event, then the scripted events of the pass.
void PollEvents(int32_t pass);
// A request to close the window: asks in a window, is ignored in full screen.
void HandleCloseRequest();

// Activation.cpp
void HandleWindowEvent(const SDL_WindowEvent& event);
void NotifyActivation(int active);
// StartProgram has started a program: a focus gain in a window counts again only after a loss.
void NoteProgramStarted();
// Once per event poll: reaps the started programs that have ended; in a window, an end is
// reported to the activation callback as a gain.
void CheckStartedPrograms();

// Program.cpp: collects the started programs that have ended, without blocking. Returns how
// many ended since the last call.
int ReapEndedPrograms();
// Ends the started programs still running, as the game ends: a termination request, a wait of
// at most programEndWaitMs, then a kill; each is collected. The game leaves no orphan.
constexpr int programEndWaitMs = 1000;
void EndStartedPrograms();

// Signals.cpp: notes SIGINT, SIGTERM and SIGHUP as quit requests; called after SDL_Init.
void InstallQuitSignals();
// SIGPIPE is ignored, so that a write to a closed pipe fails instead (programs the game starts
// get the default back).
void IgnoreBrokenPipes();

// Mouse.cpp (see also Mouse.h)
void MoveCursor(int32_t dx, int32_t dy);
// The cursor's area follows the mode (screen coordinates of a width x height screen).
void SetCursorArea(int32_t width, int32_t height);
// Relative mouse mode and the pointer's visibility follow the show count and the window.
void ApplyCursorMode();

// Video.cpp: the 8-bit mode takes this size; when it is the mode set now, the back buffer and
// the shown picture follow at once.
void ResizeIndexedMode(int32_t width, int32_t height);
// Screenshot.cpp: copies for frames of up to width x height, allocated once. 0 without memory.
int SizeScreenshotBuffers(int32_t width, int32_t height);

// Present.cpp: presentation of the back buffer (the page flip without its pacing).
void PresentFrame();

// Capture.cpp: VELMORA_CAPTURE, read at the start of each main loop run.
void BeginCaptures();
void CaptureFrame(int32_t pass);

// Pacing.cpp: VELMORA_FPS, VELMORA_REFRESH and VELMORA_INTERPOLATE, read at the start of each
// main loop run. PaceFrame holds a flip to the pass's deadline when one frame is drawn per
// pass; when drawing between passes, BeginPassPacing waits for the deadline instead and
// DrawPassFrames calls draw at each refresh tick of the pass. Every present is counted.
void BeginPacing();
void PaceFrame();
int DrawingBetweenPasses();
void BeginPassPacing();
void DrawPassFrames(DrawCallback draw);
void CountPresent();

// MainLoop.cpp: an integer run setting within [low, high]. Unset or empty gives fallback; a
// malformed or out-of-range value is reported on stderr and gives fallback too.
int32_t ReadIntegerSetting(const char* name, int32_t fallback, int32_t low, int32_t high);
