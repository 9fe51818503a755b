// The keyboard as the game knows it: PC (set 1) scan codes, a table of the keys that are down,
// and key-down events without auto-repeat. Free of SDL types so that tests can use it.
#pragma once

#include <cstdint>

// The PC set 1 scan code of a key SDL reports by its scancode (SDL's scancodes are the USB HID
// keyboard usages), or 0 for a key a standard PC keyboard does not have. Extended keys share
// the code of their base key: the arrows are 72, 80, 75 and 77 like the keypad's 8, 2, 4 and 6.
int PcScanCode(int sdlScancode);

// A key went down or up, by PC scan code (0..255). Updates the key-down table; a key going
// down is handed to the key-down callback with the scan code in bits 8 to 15 of the message
// and charCode (0 where there is none) in the low byte. Alt+Enter does not reach the game
// while a mode-switch notification is registered: it toggles full screen instead.
void HandlePcKey(int scanCode, int charCode, int down, int altHeld);

// A key event as SDL reports it. Auto-repeated key-downs (repeat != 0) are dropped, and so are
// keys that have no PC scan code.
void HandleSdlKey(int sdlScancode, int charCode, int down, int repeat, int altHeld);

// Marks every key as up. Keys a program holds (SetVirtualKey) are the program's to release.
void ReleaseAllKeys();

// Delivers the key-down events asked for by PressVirtualKey since the last poll.
void DeliverVirtualPresses();
