// SPDX-License-Identifier: MIT
// The event poll of each pass: SDL's queued events, then the scripted events of the pass
// (VELMORA_INPUT), each handed to the callback registered for its kind. The key presses of a
// program driving the game (PressVirtualKey) follow the poll (MainLoop.cpp).
#include "platform/InputRecorder.h"
#include "platform/Script.h"
#include "platform/sdl/SdlState.h"

namespace {

constexpr int asciiLimit = 128;

// 1: a close request asks before it ends the loop (SetCloseQuestion).
int32_t askBeforeClosing = 1;

// The character of a key where it has one (letters, digits, Enter, Esc, Backspace, Tab, space
// and punctuation of a US layout), else 0. Shift gives capital letters.
int CharCode(const SDL_Keysym& key)
{
    if (key.sym <= 0 || key.sym >= asciiLimit) return 0;
    int code = key.sym;
    if ((key.mod & KMOD_SHIFT) != 0 && code >= 'a' && code <= 'z') code += 'A' - 'a';
    return code;
}

// The message of a mouse-down event is SDL's button number: 1 left, 2 middle, 3 right.
void DeliverMouseDown(uint8_t button)
{
    if (callbacks.mouseDown == nullptr) return;
    Event event;
    event.what = eventMouseDown;
    event.message = button;
    event.modifiers = 0;
    callbacks.mouseDown(&event);
}

void DispatchEvent(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // F12 takes a screenshot and never reaches the game.
            if (event.key.keysym.scancode == SDL_SCANCODE_F12) {
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0) TakeScreenshot();
                break;
            }
            HandleSdlKey(event.key.keysym.scancode, CharCode(event.key.keysym),
                         event.type == SDL_KEYDOWN, event.key.repeat,
                         (event.key.keysym.mod & KMOD_ALT) != 0);
            break;
        case SDL_MOUSEMOTION: MoveCursorByMouse(event.motion.xrel, event.motion.yrel); break;
        case SDL_MOUSEBUTTONDOWN: DeliverMouseDown(event.button.button); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) HandlePointerFocus(0);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) HandlePointerFocus(1);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowWindowSize();
            HandleWindowEvent(event.window);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: HandleGamepadEvent(event); break;
        case SDL_QUIT:   // a signal or the end of the session, never the window's close button
            RequestQuit();
            break;
        default: break;
    }
}

void DeliverScriptEvent(const ScriptEvent& event)
{
    switch (event.kind) {
        case scriptKeyDown: HandlePcKey(event.a, 0, 1, 0); break;
        case scriptKeyUp: HandlePcKey(event.a, 0, 0, 0); break;
        case scriptMouse: MoveCursor(event.a, event.b); break;
        case scriptActivate: NotifyActivation(event.a != 0 ? 1 : 0); break;
        case scriptClose: HandleCloseRequest(); break;
        default: break;
    }
}

// Asks "Are you sure you want to quit?". The pointer is released for the question, as the
// game may hold it in relative mode. Answers yes where no question can be asked: on the dummy
// video driver, or when the message box fails.
bool ConfirmExit()
{
    if (videoState.dummyDriver) return true;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = videoState.window;
    box.title = "Confirm Exit";
    box.message = "Are you sure you want to quit?";
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    int answer = 1;
    int result = SDL_ShowMessageBox(&box, &answer);
    ApplyCursorMode();
    return result != 0 || answer == 1;
}

}   // namespace

void PollEvents(int32_t pass)
{
    CheckStartedPrograms();
    EndSteeringWhenIdle(pass);
    SDL_Event event;
    while (SDL_PollEvent(&event)) DispatchEvent(event);
    if (QuitSignal() != 0) RequestQuit();
    int count = 0;
    const ScriptEvent* scripted = ScriptPassEvents(pass, &count);
    for (int i = 0; i < count; ++i) DeliverScriptEvent(scripted[i]);
}

// A close request ends the loop after the current pass once the player confirms it; in full
// screen, where the game shows no close button, it is ignored. Scripted close requests take
// the same way, so on the dummy video driver they end the run while windowed.
void HandleCloseRequest()
{
    if (!videoState.hasMode || !videoState.windowed) return;
    if (!askBeforeClosing || ConfirmExit()) {
        RecordCloseRequest();
        RequestQuit();
    }
}

void SetCloseQuestion(int ask) { askBeforeClosing = ask != 0 ? 1 : 0; }
