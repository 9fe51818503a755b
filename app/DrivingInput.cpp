// SPDX-License-Identifier: MIT
// The driving input of a pass: the keyboard's driving keys and the mouse, as one command for the
// driving step.
#include "app/DrivingInput.h"

#include "platform/Platform.h"
#include "sim/Mouse.h"

DrivingCommand ReadDrivingCommand()
{
    DrivingCommand command{};
    command.faster = IsKeyDown(scanUp) != 0;
    command.slower = IsKeyDown(scanDown) != 0;
    command.rollOn = IsKeyDown(scanN) != 0;
    command.rollBack = IsKeyDown(scanM) != 0;
    command.pitchUp = IsKeyDown(scanA) != 0;
    command.pitchDown = IsKeyDown(scanZ) != 0;
    command.rise = IsKeyDown(scanD) != 0;
    command.sink = IsKeyDown(scanC) != 0;
    command.turnLeft = IsKeyDown(scanLeft) != 0;
    command.turnRight = IsKeyDown(scanRight) != 0;
    command.mouse = TakeMouseMotion();
    return command;
}
