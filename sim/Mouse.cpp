// SPDX-License-Identifier: MIT
// Mouse steering: the cursor is read as an offset from the centre point and put back there after
// every reading, so each reading is the movement since the last one.
#include "sim/Mouse.h"

#include "platform/Platform.h"
#include "sim/Driving.h"
#include "sim/Player.h"
#include "sim/RaceRules.h"

// Centre point set by content start-up; movement collected during the frame but not yet applied.
MouseState mouseState;

namespace {

constexpr double pitchDownLimit = 0.785398;   // 45 degrees down
constexpr double pitchUpLimit = 5.497786;     // 45 degrees up

// The cursor's offset from the centre; a failed reading counts as no movement. The cursor is
// put back to the centre either way.
MouseMotion ReadCursorOffset()
{
    int32_t cursorX = mouseState.centreX;
    int32_t cursorY = mouseState.centreY;
    GetCursorPosition(&cursorX, &cursorY);
    SetCursorPosition(mouseState.centreX, mouseState.centreY);
    return {cursorX - mouseState.centreX, cursorY - mouseState.centreY};
}

bool PitchInRange(double pitch)
{
    return (pitch >= 0 && pitch <= pitchDownLimit) || (pitch >= pitchUpLimit && pitch < angleWrap);
}

}   // namespace

MouseMotion TakeMouseMotion()
{
    const MouseMotion offset = ReadCursorOffset();
    const MouseMotion motion = {offset.dx + mouseState.pendingDx, offset.dy + mouseState.pendingDy};
    mouseState.pendingDx = 0;
    mouseState.pendingDy = 0;
    return motion;
}

void CollectMouseMotion()
{
    const MouseMotion offset = ReadCursorOffset();
    mouseState.pendingDx += offset.dx;
    mouseState.pendingDy += offset.dy;
}

// Right turns the heading right, down pitches down. A pitch that would leave its two ranges is
// held at the limit on the side the mouse moved (no vertical movement counts as downward).
void ApplyMouseSteering(const MouseMotion& motion)
{
    player.heading = WrapAngle(player.heading + mouseTurnStep * motion.dx * SteeringFactor());

    const double pitch = WrapAngle(player.pitch + mouseTurnStep * motion.dy);
    if (PitchInRange(pitch)) {
        player.pitch = pitch;
    } else {
        player.pitch = motion.dy < 0 ? pitchUpLimit : pitchDownLimit;
    }
}
