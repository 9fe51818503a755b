// SPDX-License-Identifier: MIT
// Mouse steering: the cursor's motion, collected during the frame and turned into heading and
// pitch by the driving step.
#pragma once

#include <cstdint>

struct MouseState {
    int32_t centreX, centreY;       // where the cursor is put back after every reading
    int32_t pendingDx, pendingDy;   // movement collected during the frame, not yet applied
};

extern MouseState mouseState;

struct MouseMotion {
    int32_t dx, dy;
};

// Turns the heading and the pitch by the motion (as TakeMouseMotion gives it); the pitch is held
// at its limits.
void ApplyMouseSteering(const MouseMotion& motion);
// The cursor's offset from the centre plus the motion collected so far, which is then cleared.
MouseMotion TakeMouseMotion();
// Adds the cursor's offset from the centre to the collected motion; reading the offset puts the
// cursor back at the centre.
void CollectMouseMotion();
