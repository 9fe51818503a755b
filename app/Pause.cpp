// SPDX-License-Identifier: MIT
// The race's pause (see Pause.h).
#include "app/Pause.h"

#include "platform/Platform.h"
#include "sim/Mouse.h"

int32_t racePaused = 0;
int32_t pausedPasses = 0;

namespace {

constexpr int showCursor = 1;
constexpr int hideCursor = 0;

void BeginPause()
{
    racePaused = 1;
    PauseSound(1);
    // Shown, the cursor is no longer read, so the window lets go of the pointer.
    ShowCursor(showCursor);
}

}   // namespace

bool IsPauseKey(int scanCode) { return scanCode == scanP; }

void TogglePause()
{
    if (racePaused == 0) {
        BeginPause();
        return;
    }
    EndPause();
    // What the mouse did while paused is not steering: the cursor goes back to the centre,
    // and the motion collected before the pause is kept for the next step.
    SetCursorPosition(mouseState.centreX, mouseState.centreY);
}

void EndPause()
{
    if (racePaused == 0) return;
    racePaused = 0;
    PauseSound(0);
    ShowCursor(hideCursor);
}

void NotePausedPass()
{
    if (racePaused != 0) ++pausedPasses;
}

int32_t GamePassNumber(int32_t platformPass)
{
    return racePaused != 0 ? -1 : platformPass - pausedPasses;
}
