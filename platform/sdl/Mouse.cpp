// The mouse as the game knows it: a cursor in screen coordinates that the game reads and sets.
//
// The cursor is virtual. Relative motion from SDL (and scripted motion) moves it, kept inside
// the screen of the current mode as a desktop keeps its pointer inside the screen; setting it
// never moves the desktop's pointer. While the game hides the cursor the window holds the
// pointer in SDL's relative mode, which works alike on X11 and Wayland, windowed or full
// screen; SDL releases it whenever the window loses the focus. The mouse parameters are only
// stored: the desktop's own mouse settings are never read or changed.
#include "platform/Errors.h"
#include "platform/sdl/SdlState.h"

namespace {

constexpr int mouseParameterCount = 3;

// The virtual cursor: position in screen pixels, inside [0, width) x [0, height).
struct CursorState {
    int32_t x, y;
    int32_t width, height;     // the screen of the current mode
    int32_t showCount;         // ShowCursor's count; the pointer shows while it is >= 0
    int32_t parameters[mouseParameterCount];   // first threshold, second threshold, acceleration
};

// Starts at the centre of a 640 x 480 screen, shown, with a desktop's usual parameters.
CursorState cursor = {displayWidth / 2, displayHeight / 2, displayWidth, displayHeight, 0, {6, 10, 1}};

int32_t Clamp(int64_t value, int32_t low, int32_t high)
{
    if (value < low) return low;
    if (value > high) return high;
    return static_cast<int32_t>(value);
}

}  // namespace

void MoveCursor(int32_t dx, int32_t dy)
{
    cursor.x = Clamp(int64_t{cursor.x} + dx, 0, cursor.width - 1);
    cursor.y = Clamp(int64_t{cursor.y} + dy, 0, cursor.height - 1);
}

void AddVirtualMouseMotion(int32_t dx, int32_t dy) { MoveCursor(dx, dy); }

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
    SDL_SetRelativeMouseMode(hidden ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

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
    return 1;
}

// Like the desktop's pointer, the cursor cannot be set outside the screen: it stops at the edge.
int SetCursorPosition(int32_t x, int32_t y)
{
    cursor.x = Clamp(x, 0, cursor.width - 1);
    cursor.y = Clamp(y, 0, cursor.height - 1);
    return 1;
}
