// SPDX-License-Identifier: MIT
// The driving input of a pass, read from the platform's keys and the mouse.
#pragma once

#include "sim/Driving.h"

// The driving keys held now (real or virtual, as IsKeyDown merges them) and the mouse motion
// taken off the cursor (TakeMouseMotion), read in that order.
DrivingCommand ReadDrivingCommand();
