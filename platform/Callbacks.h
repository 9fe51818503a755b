// SPDX-License-Identifier: MIT
// The game's registered callbacks, as both platforms keep them; null where none is registered.
#pragma once

#include "platform/Platform.h"

struct RegisteredCallbacks {
    DrawCallback draw;
    LogicCallback logic;
    KeyDownCallback keyDown;
    MouseDownCallback mouseDown;
    ModeSwitchCallback modeSwitch;
    ActivateCallback activate;
    SuspendCallback suspend;
    PassEndCallback passEnd;
};
