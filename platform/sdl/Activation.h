// SPDX-License-Identifier: MIT
// Activation and suspend (Activation.cpp), by what happened to the window. Free of SDL types so
// that tests can use it.
#pragma once

// The window gained (1) or lost (0) the keyboard focus. In a window this goes to the
// activation callback; losing it in full screen suspends the game until the player is back.
void HandleFocusChange(int gained);

// The window was minimised: the game is suspended until it is restored.
void HandleMinimised();
