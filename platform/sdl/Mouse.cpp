// SPDX-License-Identifier: MIT
// The mouse as the game knows it: a cursor in screen coordinates that the game reads and sets.
//
// The cursor is virtual. Relative motion from SDL (and scripted motion) moves it, kept inside
// the screen of the current mode as a desktop keeps its pointer inside the screen; setting it
// never moves the desktop's pointer. The real mouse moves it at the player's sensitivity, and
// upside down when the player asks for that; scripted motion is taken as it is.
//
// While the game hides the cursor, the pointer is hidden over the window. The window holds the
// pointer (SDL's relative mode, which works alike on X11 and Wayland, windowed or full screen)
// only while the game steers with it: from a reading of the cursor until a whole pass goes by
// without one, so the menus, the vehicle selection and the wait for the movie leave the pointer
// free. Losing the focus lets go of it too, until the focus is back and the game reads the
// cursor again. The mouse parameters are only stored: the desktop's own mouse settings
// are never read or changed.
#include <cmath>

#include "platform/Errors.h"
#include "platform/sdl/SdlState.h"

namespace {

constexpr int mouseParameterCount = 3;

// The virtual cursor: position in screen pixels, inside [0, width) x [0, height).
struct CursorState {
    int32_t x, y;
    int32_t width, height;   // the screen of the current mode
    int32_t showCount;       // ShowCursor's count; the pointer shows while it is >= 0
    int32_t parameters[mouseParameterCount];   // first threshold, second threshold, acceleration
    int32_t steering;       // 1 from a reading of the cursor until a pass without one
    int32_t lastReadPass;   // the pass of the last reading
    int32_t held;           // 1 while the window holds the pointer
    int32_t focused;        // 0 from a focus loss until the focus is back
    int64_t restX, restY;   // motion not yet moved, in hundredths of a pixel (sensitivity)
};

constexpr int32_t noPass = -2;
constexpr int64_t percent = 100;

// Starts at the centre of a 640 x 480 screen, shown, with a desktop's usual parameters.
CursorState cursor = {displayWidth / 2,
                      displayHeight / 2,
                      displayWidth,
                      displayHeight,
                      0,
                      {6, 10, 1},
                      0,
                      noPass,
                      0,
                      1,
                      0,
                      0};

// The focus as the window's events told it; SDL's own flag covers a return of the focus that
// came while another part of the platform was handling the events.
bool WindowHasFocus()
{
    if (cursor.focused) return true;
    return videoState.window != nullptr &&
           (SDL_GetWindowFlags(videoState.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Whole pixels of rest, which keeps the fraction (truncated toward zero, so the fraction
// keeps the sign of the motion).
int32_t TakeWholePixels(int64_t* rest)
{
    int64_t pixels = *rest / percent;
    *rest -= pixels * percent;
    return static_cast<int32_t>(pixels);
}

int32_t Clamp(int64_t value, int32_t low, int32_t high)
{
    if (value < low) return low;
    if (value > high) return high;
    return static_cast<int32_t>(value);
}

}   // namespace

void MoveCursor(int32_t dx, int32_t dy)
{
    cursor.x = Clamp(int64_t{cursor.x} + dx, 0, cursor.width - 1);
    cursor.y = Clamp(int64_t{cursor.y} + dy, 0, cursor.height - 1);
}

void AddVirtualMouseMotion(int32_t dx, int32_t dy) { MoveCursor(dx, dy); }

void MoveCursorByMouse(int32_t dx, int32_t dy)
{
    if (playerSettings.invertMouseY) dy = -dy;
    int64_t rateX = int64_t{dx} * playerSettings.mouseSensitivity;
    int64_t rateY = int64_t{dy} * playerSettings.mouseSensitivity;
    if (frameState.motionScale != 1.0) {   // a frame of another size: in 640 x 480 pixels
        rateX = std::llround(static_cast<double>(rateX) * frameState.motionScale);
        rateY = std::llround(static_cast<double>(rateY) * frameState.motionScale);
    }
    cursor.restX += rateX;
    cursor.restY += rateY;
    MoveCursor(TakeWholePixels(&cursor.restX), TakeWholePixels(&cursor.restY));
}

void SetCursorArea(int32_t width, int32_t height)
{
    cursor.width = width;
    cursor.height = height;
    MoveCursor(0, 0);
}

void ApplyCursorMode()
{
    if (!runningDisplay.started) return;
    bool hidden = cursor.showCount < 0 && videoState.window != nullptr;
    cursor.held = hidden && cursor.steering && WindowHasFocus() ? 1 : 0;
    SDL_SetRelativeMouseMode(cursor.held ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

void EndSteeringWhenIdle(int32_t pass)
{
    if (!cursor.steering || cursor.lastReadPass == pass - 1) return;
    cursor.steering = 0;
    ApplyCursorMode();
}

void HandlePointerFocus(int gained)
{
    cursor.focused = gained ? 1 : 0;
    if (!gained) cursor.steering = 0;
    ApplyCursorMode();
}

int PointerHeld() { return cursor.held; }

int GetMouseParameters(int32_t parameters[3])
{
    if (parameters == nullptr) {
        SetLastError(platformErrorInvalidArgument);
        return 0;
    }
    for (int i = 0; i < mouseParameterCount; ++i) parameters[i] = cursor.parameters[i];
    return 1;
}

int SetMouseParameters(const int32_t parameters[3])
{
    if (parameters == nullptr) {
        SetLastError(platformErrorInvalidArgument);
        return 0;
    }
    for (int i = 0; i < mouseParameterCount; ++i) cursor.parameters[i] = parameters[i];
    return 1;
}

int ShowCursor(int show)
{
    cursor.showCount += show ? 1 : -1;
    ApplyCursorMode();
    return cursor.showCount;
}

int GetCursorPosition(int32_t* x, int32_t* y)
{
    if (x == nullptr || y == nullptr) {
        SetLastError(platformErrorInvalidArgument);
        return 0;
    }
    *x = cursor.x;
    *y = cursor.y;
    cursor.lastReadPass = mainLoop.pass;
    if (!cursor.steering) {
        cursor.steering = 1;
        ApplyCursorMode();
    }
    return 1;
}

// Like the desktop's pointer, the cursor cannot be set outside the screen: it stops at the edge.
int SetCursorPosition(int32_t x, int32_t y)
{
    cursor.x = Clamp(x, 0, cursor.width - 1);
    cursor.y = Clamp(y, 0, cursor.height - 1);
    return 1;
}
