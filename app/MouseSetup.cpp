// SPDX-License-Identifier: MIT
// The system mouse for the run (see MouseSetup.h).
#include "app/MouseSetup.h"

#include <cstdint>

#include "platform/Platform.h"
#include "sim/Player.h"
#include "sim/Mouse.h"

namespace {

constexpr int mouseParameterCount = 3;   // first threshold, second threshold, acceleration
const int32_t steeringMouseParameters[mouseParameterCount] = {0, 0, 1};

int32_t savedMouseParameters[mouseParameterCount];   // as the system had them at start-up
bool mouseParametersSaved = false;                   // true once SetUpMouse changed them

}   // namespace

int SetUpMouse()
{
    if (GetMouseParameters(savedMouseParameters) == 0) {
        return 0;
    }
    mouseParametersSaved = true;
    SetMouseParameters(steeringMouseParameters);
    ShowCursor(0);
    SetCursorPosition(mouseState.centreX, mouseState.centreY);
    return 1;
}

void RestoreMouse()
{
    if (!mouseParametersSaved) {
        return;
    }
    SetMouseParameters(savedMouseParameters);
    ShowCursor(1);
    mouseParametersSaved = false;
}
