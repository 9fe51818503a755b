// SPDX-License-Identifier: MIT
// The autopilot in the game. With VELMORA_AUTOPILOT=1 it drives every race (autopilot/Autopilot.h),
// and it takes the next-level screen and the first winner picture with Enter after a short
// pause, so a whole game runs on its own once a vehicle is chosen. The start-up picture, the
// menus, the vehicle selection and the prize picture are left to the player or the input
// script.
#pragma once

#include <cstdint>

extern int32_t autopilotEnabled;   // 1 when the autopilot drives; read at start-up

constexpr int autopilotScreenPause = 20;   // passes a screen shows before the autopilot's Enter

// Reads VELMORA_AUTOPILOT (1: on; 0: off) into autopilotEnabled and returns it. Unset, empty
// or any other value (reported on standard error), a replayed recording's "autopilot" line
// decides (off when it has none).
int ReadAutopilotSetting();

// The autopilot's pass, run before the logic step: it drives while the race runs and releases
// its keys on every other screen.
void RunAutopilotPass();

// The logic callback while the autopilot is on: its pass, then GameLogic.
void AutopilotGameLogic();
