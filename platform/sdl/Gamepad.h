// SPDX-License-Identifier: MIT
// Game controllers as the game knows them: their buttons and sticks become the PC scan codes of
// the keyboard, as key-down events and in the key-down table, so every screen and the race can
// be played with a pad alone.
//
//   d-pad or left stick        Up, Down, Left, Right
//   south button (A), Start    Enter
//   east button (B), Back      Esc
//   left / right shoulder      N / M (roll)
//   right stick up / down      A / Z (pitch)
//   right stick left / right   N / M (roll)
//   right / left trigger       D / C (height)
//
// A key stays down while any pad control that gives it is held, and goes down and up once for
// the lot: the d-pad and the stick pushed the same way give one key-down.
//
// Free of SDL types apart from the two event handlers, so that tests can drive the mapping.
#pragma once

#include <cstdint>

union SDL_Event;

// Pads open at the same time: slots 0 .. maxGamepads - 1. Further pads are ignored.
constexpr int maxGamepads = 4;

// Sticks and triggers on SDL's scale (sticks -32768 .. 32767, triggers 0 .. 32767). A direction
// goes down when its axis passes the press threshold and up only when the axis falls back
// inside the dead zone, so a stick resting near one threshold cannot chatter: one push gives
// one key-down.
constexpr int32_t gamepadPressThreshold = 16000;   // about half way
constexpr int32_t gamepadDeadZone = 8000;          // about a quarter

// Starts SDL's game controller support (called by StartFramework). Pads already plugged in are
// announced by SDL like pads plugged in later and opened by HandleGamepadEvent. Without
// controller support the game runs on without pads.
void StartGamepads();

// Handles an SDL event if it is about game controllers (added, removed, button, axis). Returns
// true when it was one. A pad that is unplugged releases every key it held.
bool HandleGamepadEvent(const SDL_Event& event);

// Plugging and unplugging only: safe while the game is suspended, when input is dropped.
bool HandleGamepadDeviceEvent(const SDL_Event& event);

// Releases every key the pads hold (the game is suspended: what happens meanwhile is dropped).
// A control still held gives its key again only when it is pushed anew.
void ReleaseGamepadKeys();

// The mapping by slot, with SDL's button and axis numbers (SDL_GameControllerButton,
// SDL_GameControllerAxis). Out-of-range slots, buttons and axes are ignored.
void HandlePadButton(int slot, int button, int down);
void HandlePadAxis(int slot, int axis, int32_t value);
// Releases the keys one pad holds.
void ReleasePad(int slot);
