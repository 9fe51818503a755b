// Activation and suspend: what happens when the player switches away from the game and back.
//
// In a window, gaining or losing the keyboard focus is reported to the activation callback and
// the game runs on. Minimising the window, or losing the focus in full screen, suspends the
// game: the suspend callback hears suspendAway and, unless it answers suspendIgnore, the
// platform stops drawing and waits inside its event processing, checking every 200 ms, until
// the player is back; then the callback hears suspendBack and drawing resumes.
#include "platform/sdl/SdlState.h"

namespace {

constexpr uint32_t suspendCheckMilliseconds = 200;

// 1 while the wait below runs, so that events it handles cannot start a second one.
int32_t suspended = 0;

bool PlayerIsBack()
{
    if (videoState.window == nullptr) return true;
    uint32_t flags = SDL_GetWindowFlags(videoState.window);
    if ((flags & SDL_WINDOW_MINIMIZED) != 0) return false;
    return videoState.windowed || (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Handles what matters while away: a quit (signal), a close request, game controllers plugged
// in or out. Input is dropped.
void HandleEventsWhileAway()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) RequestQuit();
        HandleGamepadDeviceEvent(event);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
            HandleCloseRequest();
        }
    }
}

// With no suspend callback registered the game is suspended, as any answer but
// suspendIgnore would do.
void SuspendWhileAway()
{
    if (suspended || videoState.window == nullptr) return;
    DrawingSurface* surface = CurrentSurface(&runningDisplay);
    int answer = callbacks.suspend != nullptr ? callbacks.suspend(surface, suspendAway) : suspendAway;
    if (answer == suspendIgnore) return;
    suspended = 1;
    mainLoop.active = 0;
    // Input is dropped while away, releases too: nothing held now may stay down afterwards.
    ReleaseGamepadKeys();
    ReleaseAllKeys();
    for (;;) {
        HandleEventsWhileAway();
        if (PlayerIsBack() || mainLoop.quitRequested) break;
        SDL_Delay(suspendCheckMilliseconds);
    }
    if (callbacks.suspend != nullptr) callbacks.suspend(surface, suspendBack);
    mainLoop.active = 1;
    suspended = 0;
}

}  // namespace

void NotifyActivation(int active)
{
    if (callbacks.activate != nullptr) callbacks.activate(active);
}

void HandleFocusChange(int gained)
{
    if (videoState.windowed) NotifyActivation(gained);
    else if (!gained) SuspendWhileAway();
}

void HandleMinimised() { SuspendWhileAway(); }

void HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        HandleFocusChange(1);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        HandleFocusChange(0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        HandleMinimised();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:   // maximising a window asks for full screen
        if (videoState.windowed && callbacks.modeSwitch != nullptr) {
            SDL_RestoreWindow(videoState.window);
            SwitchWindowedFlag(0);
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        HandleCloseRequest();
        break;
    default:
        break;
    }
}
