// SPDX-License-Identifier: MIT
// Keys by PC scan code: the mapping from SDL's scancodes (USB HID keyboard usages), the
// key-down table and the key-down events the game receives.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <SDL.h>

#include "platform/sdl/Gamepad.h"
#include "platform/sdl/Keyboard.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

struct ScanCase {
    int usb;   // USB HID keyboard usage = SDL scancode
    int pc;    // PC set 1 scan code
    const char* key;
};

const ScanCase scanCases[] = {
    {0x04, 30, "A"},
    {0x1D, 44, "Z"},
    {0x11, 49, "N"},
    {0x10, 50, "M"},
    {0x07, 32, "D"},
    {0x06, 46, "C"},
    {0x29, 1, "Esc"},
    {0x28, 28, "Enter"},
    {0x58, 28, "keypad Enter"},
    {0x52, 72, "Up"},
    {0x51, 80, "Down"},
    {0x50, 75, "Left"},
    {0x4F, 77, "Right"},
    {0x60, 72, "keypad 8"},
    {0x5A, 80, "keypad 2"},
    {0x1E, 2, "1"},
    {0x27, 11, "0"},
    {0x2C, 57, "Space"},
    {0x2A, 14, "Backspace"},
    {0x2B, 15, "Tab"},
    {0x35, 41, "`"},
    {0x3A, 59, "F1"},
    {0x43, 68, "F10"},
    {0x44, 87, "F11"},
    {0x45, 88, "F12"},
    {0xE0, 29, "left Ctrl"},
    {0xE4, 29, "right Ctrl"},
    {0xE1, 42, "left Shift"},
    {0xE5, 54, "right Shift"},
    {0xE2, 56, "left Alt"},
    {0xE6, 56, "right Alt"},
    {0x4A, 71, "Home"},
    {0x4C, 83, "Delete"},
    {0x54, 53, "keypad /"},
    {0x55, 55, "keypad *"},
    {0x64, 86, "102nd key"},
    {0x32, 43, "ISO #"},
    {0x31, 43, "\\"},
    {0xE3, 91, "left Windows"},
    {0x00, 0, "none"},
    {0x7F, 0, "Mute"},
    {-1, 0, "negative"},
    {600, 0, "past the table"},
};

TEST(SdlKeyboard, MapsScancodesToPcCodes)
{
    for (const ScanCase& c : scanCases) {
        EXPECT_EQ(PcScanCode(c.usb), c.pc) << c.key;
    }
}

// Every key of a standard keyboard (usages 0x04 to 0x65 and the eight modifiers) has a code,
// and the main block (letters, digits, F-keys) has codes of its own.
TEST(SdlKeyboard, EveryStandardKeyHasACode)
{
    std::vector<int> usages;
    for (int usb = 0x04; usb <= 0x65; ++usb) usages.push_back(usb);
    for (int usb = 0xE0; usb <= 0xE7; ++usb) usages.push_back(usb);
    for (int usb : usages) EXPECT_NE(PcScanCode(usb), 0) << "usage " << usb;

    std::set<int> mainBlock;
    for (int usb = 0x04; usb <= 0x27; ++usb) mainBlock.insert(PcScanCode(usb));   // A-Z, 1-0
    for (int usb = 0x3A; usb <= 0x45; ++usb) mainBlock.insert(PcScanCode(usb));   // F1-F12
    EXPECT_EQ(mainBlock.size(), 26u + 10u + 12u);
}

std::vector<uint32_t> keyMessages;

void LogKey(const Event* event)
{
    EXPECT_EQ(event->what, eventKeyDown);
    keyMessages.push_back(event->message);
}

class SdlKeyEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCallbacks();
        ReleaseAllKeys();
        keyMessages.clear();
        RegisterKeyDownCallback(LogKey);
    }
};

// Down events carry the scan code in bits 8-15 and the character in the low byte; auto-repeat
// and releases reach the table but not the game.
TEST_F(SdlKeyEvents, DownEventsOnlyWithoutRepeat)
{
    HandleSdlKey(0x52, 0, 1, 0, 0);   // Up goes down
    HandleSdlKey(0x52, 0, 1, 1, 0);   // auto-repeat
    EXPECT_EQ(IsKeyDown(scanUp), 1);
    HandleSdlKey(0x52, 0, 0, 0, 0);   // Up comes up
    EXPECT_EQ(IsKeyDown(scanUp), 0);
    HandleSdlKey(0x04, 'a', 1, 0, 0);
    HandleSdlKey(0x7F, 0, 1, 0, 0);   // Mute: no PC code, not delivered

    ASSERT_EQ(keyMessages.size(), 2u);
    EXPECT_EQ(keyMessages[0], uint32_t{scanUp} << scanCodeShift);
    EXPECT_EQ(keyMessages[1], (uint32_t{scanA} << scanCodeShift) | 'a');
    EXPECT_EQ(IsKeyDown(scanA), 1);
}

// Two keys sharing a code (Up and keypad 8) and out-of-range queries.
TEST_F(SdlKeyEvents, TableByPcCode)
{
    HandleSdlKey(0x60, 0, 1, 0, 0);   // keypad 8
    EXPECT_EQ(IsKeyDown(scanUp), 1);
    EXPECT_EQ(IsKeyDown(scanDown), 0);
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(scanCodeCount), 0);
    HandlePcKey(300, 0, 1, 0);   // out of range: ignored
    EXPECT_EQ(keyMessages.size(), 1u);
}

// Something that holds a key: a keyboard key (by SDL scancode), a pad's button, or the script
// (by PC scan code).
enum Holder { keyboardKey, padButton, scriptKey };
struct Hold {
    Holder holder;
    int control;
};

void Press(const Hold& hold, int down)
{
    switch (hold.holder) {
        case keyboardKey: HandleSdlKey(hold.control, 0, down, 0, 0); break;
        case padButton: HandlePadButton(0, hold.control, down); break;
        case scriptKey: HandlePcKey(hold.control, 0, down, 0); break;
    }
}

struct SharedCodeCase {
    const char* name;
    Hold first, second;   // both give code
    int code;
};

// A code is up only when nothing that gives it is held any more: either of two holders may be
// let go first. Each press is an event of its own.
TEST_F(SdlKeyEvents, ACodeIsUpOnlyWhenNothingHoldsIt)
{
    const SharedCodeCase cases[] = {
        {"arrow, keypad", {keyboardKey, SDL_SCANCODE_UP}, {keyboardKey, SDL_SCANCODE_KP_8}, scanUp},
        {"keypad, arrow",
         {keyboardKey, SDL_SCANCODE_KP_4},
         {keyboardKey, SDL_SCANCODE_LEFT},
         scanLeft},
        {"two Enters",
         {keyboardKey, SDL_SCANCODE_RETURN},
         {keyboardKey, SDL_SCANCODE_KP_ENTER},
         scanEnter},
        {"keyboard, pad",
         {keyboardKey, SDL_SCANCODE_DOWN},
         {padButton, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
         scanDown},
        {"pad, keyboard",
         {padButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
         {keyboardKey, SDL_SCANCODE_KP_6},
         scanRight},
        {"script, keyboard", {scriptKey, scanUp}, {keyboardKey, SDL_SCANCODE_UP}, scanUp},
    };
    for (const SharedCodeCase& c : cases) {
        for (bool firstLetGoFirst : {true, false}) {
            ReleaseGamepadKeys();
            ReleaseAllKeys();
            keyMessages.clear();
            Press(c.first, 1);
            Press(c.second, 1);
            Press(firstLetGoFirst ? c.first : c.second, 0);
            EXPECT_EQ(IsKeyDown(c.code), 1)
                << c.name << (firstLetGoFirst ? ", first let go" : ", second let go");
            Press(firstLetGoFirst ? c.second : c.first, 0);
            EXPECT_EQ(IsKeyDown(c.code), 0) << c.name;
            EXPECT_EQ(keyMessages.size(), 2u) << c.name;
        }
    }
}

// A release whose press the game never saw (the key went down while the game was switched
// away) lets go of nothing that is held now.
TEST_F(SdlKeyEvents, AStrayReleaseLetsGoOfNothing)
{
    HandleSdlKey(SDL_SCANCODE_KP_8, 0, 1, 0, 0);
    HandleSdlKey(SDL_SCANCODE_UP, 0, 0, 0, 0);
    EXPECT_EQ(IsKeyDown(scanUp), 1);
    HandleSdlKey(SDL_SCANCODE_KP_8, 0, 1, 0, 0);   // a second down of a held key: no new hold
    HandleSdlKey(SDL_SCANCODE_KP_8, 0, 0, 0, 0);
    EXPECT_EQ(IsKeyDown(scanUp), 0);
}

// Without a mode-switch notification Alt+Enter is an ordinary Enter.
TEST_F(SdlKeyEvents, AltEnterWithoutNotificationIsEnter)
{
    HandlePcKey(scanEnter, '\r', 1, 1);
    ASSERT_EQ(keyMessages.size(), 1u);
    EXPECT_EQ(keyMessages[0] >> scanCodeShift & scanCodeMask, uint32_t{scanEnter});
}

}   // namespace
