// SPDX-License-Identifier: MIT
// The keyboard as the game knows it: PC (set 1) scan codes, a table of the keys that are down,
// and key-down events without auto-repeat. Free of SDL types so that tests can use it.
#pragma once

#include <cstdint>

// The PC set 1 scan code of a key SDL reports by its scancode (SDL's scancodes are the USB HID
// keyboard usages), or 0 for a key a standard PC keyboard does not have. Extended keys share
// the code of their base key: the arrows are 72, 80, 75 and 77 like the keypad's 8, 2, 4 and 6.
int PcScanCode(int sdlScancode);

// A key went down or up, by PC scan code (0..255), from the input script. Updates the key-down
// table; a key going down is handed to the key-down callback with the scan code in bits 8 to
// 15 of the message and charCode (0 where there is none) in the low byte. Alt+Enter does not
// reach the game while a mode-switch notification is registered: it toggles full screen
// instead. A code is down while the keyboard, a pad or the script holds it, and goes up when
// the last of them lets go.
void HandlePcKey(int scanCode, int charCode, int down, int altHeld);

// The same for the pads, which hold a code as one (Gamepad.cpp counts their controls).
void HandlePadKey(int scanCode, int charCode, int down);

// A key event as SDL reports it. Auto-repeated key-downs (repeat != 0) are dropped, and so are
// keys that have no PC scan code. Each keyboard key holds its code on its own, so releasing
// Up leaves the code down while keypad 8 is still held.
void HandleSdlKey(int sdlScancode, int charCode, int down, int repeat, int altHeld);

// The player's keys: BindKey makes the keyboard key SDL knows as sdlScancode give pcCode (a
// remapped key gives the code of the action it stands for); ResetKeyBindings gives every key
// its own code again. PcScanCode keeps answering each key's own code.
void BindKey(int sdlScancode, int pcCode);
void ResetKeyBindings();

// Marks every key as up. Keys a program holds (SetVirtualKey) are the program's to release.
void ReleaseAllKeys();
