// SPDX-License-Identifier: MIT
// Activation and suspend: what happens when the player switches away from the game and back.
//
// In a window, losing the keyboard focus is reported to the activation callback and the game
// runs on; gaining it is reported only when the window had lost it before, since the last
// program start: a desktop hands the focus to a window that has just appeared (the game's own,
// switched to a window for a program it starts) before that program's window exists, and such
// a gain does not mean the player came back. A program started by StartProgram that ends while
// the game is a window is reported as a gain too: the player is back from it.
//
// Minimising the window, or losing the focus in full screen, suspends the game: the suspend
// callback hears suspendAway and, unless it answers suspendIgnore, the platform stops drawing
// and waits inside its event processing, checking every 200 ms, until the player is back; then
// the callback hears suspendBack and drawing resumes. The wait handles quit and close requests
// and game controllers plugged in or out; the events the game is owed (keys, buttons, a
// window's focus changes) are kept in their order and delivered by the event poll after the
// wait. Mouse motion while away is dropped.
#include "platform/sdl/SdlState.h"

namespace {

constexpr uint32_t suspendCheckMilliseconds = 200;

// 1 while the wait below runs, so that events it handles cannot start a second one.
int32_t suspended = 0;

// 1 once the window has lost the focus since the last program start (or ever): the next gain
// in a window is then reported.
int32_t focusLost = 0;

// 1 when a started program has ended and that has not been reported yet.
int32_t programEnded = 0;

// Events taken from the queue during the wait and owed to the game: keptEvents[0 ..
// keptCount), oldest first. A wait ends as soon as the player is back, so the table only has to
// hold what arrives while away; anything beyond it is dropped.
constexpr int maxKeptEvents = 512;
SDL_Event keptEvents[maxKeptEvents];
int keptCount = 0;

bool IsFocusEvent(const SDL_Event& event)
{
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                             event.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
}

bool PlayerIsBack()
{
    if (videoState.window == nullptr) return true;
    uint32_t flags = SDL_GetWindowFlags(videoState.window);
    if ((flags & SDL_WINDOW_MINIMIZED) != 0) return false;
    return videoState.windowed || (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// What the wait does with one event: a quit (signal), a close request and a game controller
// plugged in or out are handled now; mouse motion and a further minimising are dropped; in full
// screen a focus change only matters through the window's state, which ends the wait. The rest
// is kept.
void HandleEventWhileAway(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        RequestQuit();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        HandleCloseRequest();
    } else if (event.type == SDL_CONTROLLERDEVICEADDED ||
               event.type == SDL_CONTROLLERDEVICEREMOVED) {
        HandleGamepadDeviceEvent(event);
    } else if (event.type == SDL_MOUSEMOTION || (IsFocusEvent(event) && !videoState.windowed) ||
               (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED)) {
        return;
    } else if (keptCount < maxKeptEvents) {
        keptEvents[keptCount++] = event;
    }
}

void HandleEventsWhileAway()
{
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        HandleEventWhileAway(event);
    }
    if (ReapEndedPrograms() > 0) programEnded = 1;
}

// Puts the kept events back at the end of the queue, which the wait has emptied: the event
// poll that called the wait delivers them next, in their order.
void ReturnKeptEvents()
{
    if (keptCount > 0)
        SDL_PeepEvents(keptEvents, keptCount, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    keptCount = 0;
}

// With no suspend callback registered the game is suspended, as any answer but
// suspendIgnore would do.
void SuspendWhileAway()
{
    if (suspended || videoState.window == nullptr) return;
    DrawingSurface* surface = CurrentSurface(&runningDisplay);
    int answer = callbacks.suspend != nullptr ? callbacks.suspend(surface, suspendAway)
                                              : suspendAway;
    if (answer == suspendIgnore) return;
    suspended = 1;
    mainLoop.active = 0;
    // Nothing held now may stay down afterwards: its release may come while away.
    ReleaseGamepadKeys();
    ReleaseAllKeys();
    for (;;) {
        HandleEventsWhileAway();
        if (QuitSignal() != 0) RequestQuit();
        if (PlayerIsBack() || mainLoop.quitRequested) break;
        SDL_Delay(suspendCheckMilliseconds);
    }
    ReturnKeptEvents();
    if (callbacks.suspend != nullptr) callbacks.suspend(surface, suspendBack);
    mainLoop.active = 1;
    suspended = 0;
}

}   // namespace

void NotifyActivation(int active)
{
    if (callbacks.activate != nullptr) callbacks.activate(active);
}

void HandleFocusChange(int gained)
{
    if (!gained) {
        focusLost = 1;
        if (videoState.windowed) NotifyActivation(0);
        else SuspendWhileAway();
    } else if (videoState.windowed && focusLost) {
        focusLost = 0;
        NotifyActivation(1);
    }
}

void NoteProgramStarted() { focusLost = 0; }

void CheckStartedPrograms()
{
    if (ReapEndedPrograms() > 0) programEnded = 1;
    if (!programEnded) return;
    programEnded = 0;
    if (videoState.windowed && videoState.hasMode) NotifyActivation(1);
}

void HandleMinimised() { SuspendWhileAway(); }

void HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: HandleFocusChange(1); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: HandleFocusChange(0); break;
        case SDL_WINDOWEVENT_MINIMIZED: HandleMinimised(); break;
        case SDL_WINDOWEVENT_MAXIMIZED:   // maximising a window asks for full screen
            if (videoState.windowed && callbacks.modeSwitch != nullptr) {
                SDL_RestoreWindow(videoState.window);
                SwitchWindowedFlag(0);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE: HandleCloseRequest(); break;
        default: break;
    }
}
