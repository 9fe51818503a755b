// SPDX-License-Identifier: MIT
// The real mouse and the pointer (Mouse.cpp). Free of SDL types so that tests can use it.
#pragma once

#include <cstdint>

// Motion of the real mouse: moves the cursor at the player's mouse sensitivity (the fraction
// of a pixel is kept for the next motion), upside down when the player inverts it.
void MoveCursorByMouse(int32_t dx, int32_t dy);

// Called at the start of each pass's event poll: a pass without a reading of the cursor ends
// the steering, and the window lets go of the pointer.
void EndSteeringWhenIdle(int32_t pass);

// The window gained (1) or lost (0) the focus. Losing it lets go of the pointer; the window
// takes it again at the game's next reading of the cursor with the focus back.
void HandlePointerFocus(int gained);

// 1 while the window holds the pointer (the game hides the cursor and steers with it).
int PointerHeld();
