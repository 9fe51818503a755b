// SPDX-License-Identifier: MIT
// The player's driving: the vehicle table's values, the driving keys and the per-frame move.
#pragma once

#include "sim/Mouse.h"

// The driving input of one pass, as Doom's ticcmd_t is: which driving keys are held and how far
// the mouse moved since it was last taken. The game builds it from the keyboard and the mouse
// (the autopilot's keys and motion among them); the driving step reads nothing else.
struct DrivingCommand {
    bool faster;      // Up: the speed grows by speedStep
    bool slower;      // Down: the speed shrinks by speedStep
    bool rollOn;      // N: the roll grows by turnStep
    bool rollBack;    // M: the roll shrinks by turnStep
    bool pitchUp;     // A: the pitch shrinks by turnStep
    bool pitchDown;   // Z: the pitch grows by turnStep
    bool rise;        // D: the height grows by heightStep
    bool sink;        // C: the height shrinks by heightStep
    bool turnLeft;    // Left: the heading shrinks by turnStep times the steering factor
    bool turnRight;   // Right: the heading grows by turnStep times the steering factor
    MouseMotion mouse;
};

// An angle that has just grown or shrunk, brought back into [0, angleWrap) by one wrap at most.
double WrapAngle(double angle);
// agility - speed / maxSpeed of the player's vehicle: the factor on every turn of the heading.
double SteeringFactor();
// The same for the player's vehicle at another speed (units per frame).
double SteeringFactorAt(double speed);

void FillVehicleTable();
// A pass's driving input applied to the player: every held key's change in the order of the
// record, the turn keys with the speed the speed keys left, then the mouse steering.
void ApplyDrivingKeys(const DrivingCommand& command);
void UpdatePlayer();
