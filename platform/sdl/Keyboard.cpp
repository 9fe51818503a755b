// SPDX-License-Identifier: MIT
// Keys by PC (set 1) scan code: the mapping from SDL's scancodes, the key-down table and the
// key-down events.
#include <array>
#include <cstring>

#include "platform/Pass.h"
#include "platform/InputRecorder.h"
#include "platform/sdl/SdlState.h"

namespace {

struct KeyMapping {
    SDL_Scancode sdl;
    uint8_t pc;
};

// Every key of a standard 104/105-key PC keyboard, plus the Japanese and Brazilian extras.
// Keys sent with the E0 prefix on a PC keyboard carry the code after the prefix. Media and
// system keys are left out: their codes after E0 would alias letters (Mute would read as D).
constexpr KeyMapping keyMappings[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_SYSREQ, 0x54},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_EQUALS, 0x59},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    // Keys with the E0 prefix.
    {SDL_SCANCODE_KP_ENTER, 0x1C},
    {SDL_SCANCODE_RCTRL, 0x1D},
    {SDL_SCANCODE_KP_DIVIDE, 0x35},
    {SDL_SCANCODE_PRINTSCREEN, 0x37},
    {SDL_SCANCODE_RALT, 0x38},
    {SDL_SCANCODE_HOME, 0x47},
    {SDL_SCANCODE_UP, 0x48},
    {SDL_SCANCODE_PAGEUP, 0x49},
    {SDL_SCANCODE_LEFT, 0x4B},
    {SDL_SCANCODE_RIGHT, 0x4D},
    {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_DOWN, 0x50},
    {SDL_SCANCODE_PAGEDOWN, 0x51},
    {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53},
    {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},
    // Pause sends E1 1D 45: the code of its last byte.
    {SDL_SCANCODE_PAUSE, 0x45},
};

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> BuildPcCodes()
{
    std::array<uint8_t, SDL_NUM_SCANCODES> codes{};
    for (const KeyMapping& mapping : keyMappings) codes[mapping.sdl] = mapping.pc;
    return codes;
}

// PC scan code by SDL scancode; 0 for keys we do not map.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> pcCodes = BuildPcCodes();

// The codes the keyboard gives: pcCodes with the player's keys bound (BindKey).
std::array<uint8_t, SDL_NUM_SCANCODES> boundCodes = pcCodes;

// The low byte of a key event's message: the character code.
constexpr uint32_t charCodeMask = 0xFF;

// The key-down table by PC scan code: 1 while anything that gives the code is held (see the
// three tables below). Read by IsKeyDown.
uint8_t keyDownTable[scanCodeCount];

// What holds each PC scan code down. Several keyboard keys give one code (the arrows and the
// keypad's 8, 2, 4 and 6; the two Enters; a bound key and its action's own key), and the pads
// give the same codes: a code goes up only when the last of them is let go.
uint8_t keyboardHolds[scanCodeCount];   // keyboard keys down that give the code
uint8_t padHeld[scanCodeCount];         // 1 while a pad holds it (HandlePadKey)
uint8_t directHeld[scanCodeCount];      // 1 while held through HandlePcKey (the input script)

// The code each keyboard key gave when it went down, by SDL scancode; 0 while it is up. Its
// release lets go of that code.
uint8_t heldKeyCodes[SDL_NUM_SCANCODES];

bool ValidScanCode(int scanCode) { return scanCode >= 0 && scanCode < scanCodeCount; }

void DeliverKeyDownEvent(int scanCode, int charCode)
{
    if (callbacks.keyDown == nullptr) return;
    Event event;
    event.what = eventKeyDown;
    event.message = (static_cast<uint32_t>(scanCode) << scanCodeShift) |
                    (static_cast<uint32_t>(charCode) & charCodeMask);
    event.modifiers = 0;
    callbacks.keyDown(&event);
}

}   // namespace

int PcScanCode(int sdlScancode)
{
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return pcCodes[sdlScancode];
}

void BindKey(int sdlScancode, int pcCode)
{
    if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES || !ValidScanCode(pcCode)) return;
    boundCodes[sdlScancode] = static_cast<uint8_t>(pcCode);
}

void ResetKeyBindings() { boundCodes = pcCodes; }

// One holder of scanCode went down or up; the table follows all of them. Every key going down
// is an event, also when another holder already holds its code.
void UpdateKey(int scanCode, int charCode, int down, int altHeld)
{
    keyDownTable[scanCode] = (keyboardHolds[scanCode] | padHeld[scanCode] | directHeld[scanCode]) !=
                             0;
    if (!down) return;
    if (scanCode == scanEnter && altHeld && callbacks.modeSwitch != nullptr) {
        SwitchWindowedFlag(videoState.windowed ? 0 : 1);
        return;
    }
    DeliverKeyDownEvent(scanCode, charCode);
}

void HandlePcKey(int scanCode, int charCode, int down, int altHeld)
{
    if (!ValidScanCode(scanCode)) return;
    directHeld[scanCode] = down ? 1 : 0;
    UpdateKey(scanCode, charCode, down, altHeld);
}

void HandlePadKey(int scanCode, int charCode, int down)
{
    if (!ValidScanCode(scanCode)) return;
    padHeld[scanCode] = down ? 1 : 0;
    UpdateKey(scanCode, charCode, down, 0);
}

// A release without its key-down (the key went down while the game was away) changes nothing.
void HandleSdlKey(int sdlScancode, int charCode, int down, int repeat, int altHeld)
{
    if ((down && repeat) || sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) return;
    int scanCode = down ? boundCodes[sdlScancode] : heldKeyCodes[sdlScancode];
    if (scanCode == 0 || (down && heldKeyCodes[sdlScancode] != 0)) return;
    heldKeyCodes[sdlScancode] = down ? static_cast<uint8_t>(scanCode) : 0;
    if (down) ++keyboardHolds[scanCode];
    else if (keyboardHolds[scanCode] > 0) --keyboardHolds[scanCode];
    UpdateKey(scanCode, charCode, down, altHeld);
}

void ReleaseAllKeys()
{
    std::memset(keyDownTable, 0, sizeof keyDownTable);
    std::memset(keyboardHolds, 0, sizeof keyboardHolds);
    std::memset(padHeld, 0, sizeof padHeld);
    std::memset(directHeld, 0, sizeof directHeld);
    std::memset(heldKeyCodes, 0, sizeof heldKeyCodes);
}

int IsKeyDown(int scanCode)
{
    if (!ValidScanCode(scanCode)) return 0;
    return keyDownTable[scanCode] | VirtualKeyDown(scanCode);
}

int IsPlayerKeyDown(int scanCode) { return ValidScanCode(scanCode) ? keyDownTable[scanCode] : 0; }
