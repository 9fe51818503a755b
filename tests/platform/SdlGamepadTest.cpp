// SPDX-License-Identifier: MIT
// Game controllers: each control's key, one key-down per push of a stick, keys shared between
// controls and pads, and SDL's virtual controller plugged in, played and unplugged while the
// main loop runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/Activation.h"
#include "platform/sdl/Gamepad.h"
#include "platform/sdl/Keyboard.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

struct KeyEvent {
    int32_t pass;
    int scanCode;
    int charCode;
    bool operator==(const KeyEvent& o) const
    {
        return pass == o.pass && scanCode == o.scanCode && charCode == o.charCode;
    }
};

std::ostream& operator<<(std::ostream& out, const KeyEvent& e)
{
    return out << "{pass " << e.pass << ", scan " << e.scanCode << ", char " << e.charCode << "}";
}

std::vector<KeyEvent> keyEvents;
int32_t currentPass = 0;

void LogKey(const Event* event)
{
    keyEvents.push_back({currentPass,
                         static_cast<int>(event->message >> scanCodeShift & scanCodeMask),
                         static_cast<int>(event->message & 0xFF)});
}

// Scan codes of the game's keys: the mapping must never touch any other key.
const int gameKeys[] = {scanEsc, scanEnter, scanUp, scanDown, scanLeft, scanRight,
                        scanA,   scanZ,     scanN,  scanM,    scanD,    scanC};

std::string KeysDown()
{
    std::string down;
    for (int key : gameKeys) {
        if (IsKeyDown(key)) down += std::to_string(key) + " ";
    }
    return down;
}

class SdlGamepadMapping : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        for (int slot = 0; slot < maxGamepads; ++slot) ReleasePad(slot);
        ReleaseAllKeys();
        keyEvents.clear();
        currentPass = 0;
        RegisterKeyDownCallback(LogKey);
    }
    void TearDown() override
    {
        for (int slot = 0; slot < maxGamepads; ++slot) ReleasePad(slot);
    }
};

TEST_F(SdlGamepadMapping, ButtonsGiveTheKeyboardsKeys)
{
    struct Case {
        int button;
        int scanCode;   // 0: the button gives no key
        int charCode;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, scanUp, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, scanDown, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, scanLeft, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, scanRight, 0},
        {SDL_CONTROLLER_BUTTON_A, scanEnter, '\r'},
        {SDL_CONTROLLER_BUTTON_START, scanEnter, '\r'},
        {SDL_CONTROLLER_BUTTON_B, scanEsc, 27},
        {SDL_CONTROLLER_BUTTON_BACK, scanEsc, 27},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, scanN, 'n'},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, scanM, 'm'},
        {SDL_CONTROLLER_BUTTON_X, 0, 0},
        {SDL_CONTROLLER_BUTTON_Y, 0, 0},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0, 0},
        {SDL_CONTROLLER_BUTTON_MAX, 0, 0},
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        keyEvents.clear();
        HandlePadButton(0, c.button, 1);
        if (c.scanCode == 0) {
            EXPECT_TRUE(keyEvents.empty()) << "button " << c.button;
            EXPECT_EQ(KeysDown(), "") << "button " << c.button;
            continue;
        }
        ASSERT_EQ(keyEvents.size(), 1u) << "button " << c.button;
        EXPECT_EQ(keyEvents[0], (KeyEvent{0, c.scanCode, c.charCode}));
        EXPECT_EQ(KeysDown(), std::to_string(c.scanCode) + " ") << "button " << c.button;
        HandlePadButton(0, c.button, 0);
        EXPECT_EQ(KeysDown(), "") << "button " << c.button;
        EXPECT_EQ(keyEvents.size(), 1u) << "a release is no key-down";
    }
}

// Each direction of each axis: its key goes down past the press threshold, stays down until the
// axis is back inside the dead zone, and a push that wavers between the two gives one key-down.
TEST_F(SdlGamepadMapping, AxesPressPastHalfAndReleaseInsideTheDeadZone)
{
    struct Case {
        int axis;
        int sign;   // the direction: -1 or 1
        int scanCode;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -1, scanLeft},   {SDL_CONTROLLER_AXIS_LEFTX, 1, scanRight},
        {SDL_CONTROLLER_AXIS_LEFTY, -1, scanUp},     {SDL_CONTROLLER_AXIS_LEFTY, 1, scanDown},
        {SDL_CONTROLLER_AXIS_RIGHTX, -1, scanN},     {SDL_CONTROLLER_AXIS_RIGHTX, 1, scanM},
        {SDL_CONTROLLER_AXIS_RIGHTY, -1, scanA},     {SDL_CONTROLLER_AXIS_RIGHTY, 1, scanZ},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, scanC}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, scanD},
    };
    // Distances from the centre, in order, and whether the key is down after each.
    struct Step {
        int32_t distance;
        bool down;
    };
    const Step steps[] = {
        {7000, false}, {15999, false}, {16001, true},   // first push
        {9000, true},  {20000, true},  {8001, true},    // wavering: no second key-down
        {7999, false},                                  // back in the dead zone
        {32767, true}, {0, false},                      // second push, full way
    };
    for (const Case& c : cases) {
        keyEvents.clear();
        for (const Step& step : steps) {
            HandlePadAxis(0, c.axis, c.sign * step.distance);
            EXPECT_EQ(IsKeyDown(c.scanCode), step.down ? 1 : 0)
                << "axis " << c.axis << " sign " << c.sign << " at " << step.distance;
        }
        ASSERT_EQ(keyEvents.size(), 2u) << "axis " << c.axis << " sign " << c.sign;
        EXPECT_EQ(keyEvents[0].scanCode, c.scanCode);
        EXPECT_EQ(keyEvents[1].scanCode, c.scanCode);
        EXPECT_EQ(KeysDown(), "");
    }
}

// A stick swung straight from one side to the other lets go of the first key before the other.
TEST_F(SdlGamepadMapping, StickSwungAcross)
{
    HandlePadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    HandlePadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(KeysDown(), std::to_string(scanRight) + " ");
    ASSERT_EQ(keyEvents.size(), 2u);
    EXPECT_EQ(keyEvents[1].scanCode, scanRight);
    HandlePadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, -32768);   // the far end of the scale
    EXPECT_EQ(KeysDown(), std::to_string(scanLeft) + " ");
}

// Controls that give the same key, on one pad or on two, make one key-down between them, and the
// key stays down until the last of them lets go. Unplugging a pad lets go of its controls.
TEST_F(SdlGamepadMapping, SharedKeysGoDownOnceAndUpWithTheLast)
{
    HandlePadButton(0, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    HandlePadAxis(0, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    HandlePadButton(1, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    HandlePadButton(1, SDL_CONTROLLER_BUTTON_A, 1);
    HandlePadButton(0, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(keyEvents, (std::vector<KeyEvent>{{0, scanUp, 0}, {0, scanEnter, '\r'}}));

    HandlePadButton(0, SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
    HandlePadAxis(0, SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(IsKeyDown(scanUp), 1) << "pad 1 still holds Up";
    ReleasePad(1);
    EXPECT_EQ(IsKeyDown(scanUp), 0);
    EXPECT_EQ(IsKeyDown(scanEnter), 1) << "pad 0 still holds Start";
    ReleaseGamepadKeys();
    EXPECT_EQ(KeysDown(), "");
    EXPECT_EQ(keyEvents.size(), 2u);

    HandlePadButton(maxGamepads, SDL_CONTROLLER_BUTTON_A, 1);   // no such slot
    HandlePadAxis(-1, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    HandlePadAxis(0, SDL_CONTROLLER_AXIS_MAX, 30000);
    EXPECT_EQ(KeysDown(), "");
}

// Keys held when the full-screen game is switched away go up: their releases would be dropped
// while it waits, and the vehicle would drive on by itself when the player is back. A pad
// control still held afterwards gives its key again only when pushed anew.
int QuitWhenAway(DrawingSurface*, int reason)
{
    if (reason == suspendAway) RequestQuit();   // ends the wait on the dummy driver
    return 0;
}

TEST_F(SdlGamepadMapping, SwitchingAwayLetsGoOfEverything)
{
    ASSERT_TRUE(SetTestMode(8, 0));
    RegisterSuspendCallback(QuitWhenAway);
    HandlePcKey(scanUp, 0, 1, 0);
    HandlePadButton(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
    ASSERT_EQ(KeysDown(), "72 49 ");
    HandleFocusChange(0);
    EXPECT_EQ(KeysDown(), "");
    HandlePadButton(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0);
    HandlePadButton(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
    EXPECT_EQ(KeysDown(), "49 ");
    EXPECT_EQ(keyEvents.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// SDL's virtual controller in the main loop
// ---------------------------------------------------------------------------------------------

// What the virtual pad does at the end of a pass, so that the next pass's event poll sees it.
enum PadAction { plugIn, unplug, press, release, tilt };

struct PadStep {
    int32_t pass;   // the pass whose event poll sees the step
    PadAction action;
    int control;     // button or axis
    int32_t value;   // tilt: the raw axis value
};

// The virtual pad: a game controller with every button and axis in SDL's order, so that its
// mapping is button i = SDL_GameControllerButton i and axis i = SDL_GameControllerAxis i.
struct VirtualPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};
VirtualPad virtualPad;

// A virtual axis runs from -32768 to 32767 for triggers too: -32768 is a trigger at rest.
constexpr int32_t triggerAtRest = -32768;

void PlugIn()
{
    virtualPad.deviceIndex = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(virtualPad.deviceIndex, 0) << SDL_GetError();
    virtualPad.joystick = SDL_JoystickOpen(virtualPad.deviceIndex);
    ASSERT_NE(virtualPad.joystick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualAxis(virtualPad.joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, triggerAtRest);
    SDL_JoystickSetVirtualAxis(virtualPad.joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                               triggerAtRest);
}

void Unplug()
{
    if (virtualPad.joystick == nullptr) return;
    SDL_JoystickDetachVirtual(virtualPad.deviceIndex);
    SDL_JoystickClose(virtualPad.joystick);
    virtualPad = VirtualPad{};
}

const PadStep* padSteps = nullptr;
int padStepCount = 0;

void ApplyStep(const PadStep& step)
{
    switch (step.action) {
        case plugIn: PlugIn(); break;
        case unplug: Unplug(); break;
        case press: SDL_JoystickSetVirtualButton(virtualPad.joystick, step.control, 1); break;
        case release: SDL_JoystickSetVirtualButton(virtualPad.joystick, step.control, 0); break;
        case tilt: SDL_JoystickSetVirtualAxis(virtualPad.joystick, step.control, step.value); break;
    }
}

// Pass end: the keys down in this pass, then the steps the next pass will see.
std::vector<std::string> keysByPass;

void DrivePad(int32_t pass)
{
    keysByPass.push_back(KeysDown());
    for (int i = 0; i < padStepCount; ++i) {
        if (padSteps[i].pass == pass + 1) ApplyStep(padSteps[i]);
    }
    currentPass = pass + 1;
}

class SdlVirtualPad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        // The dummy video driver never gives a window the focus, and SDL keeps controller events
        // from windows without it unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ClearCallbacks();
        ClearRunSettings();
        ReleaseAllKeys();
        keyEvents.clear();
        keysByPass.clear();
        currentPass = 0;
        RegisterKeyDownCallback(LogKey);
        RegisterPassEndCallback(DrivePad);
    }
    void TearDown() override
    {
        Unplug();
        ClearRunSettings();
    }
    void Run(const PadStep* steps, int count, int passes)
    {
        padSteps = steps;
        padStepCount = count;
        setenv("VELMORA_FRAMES", std::to_string(passes).c_str(), 1);
        RunMainLoop(TestDisplay());
    }
};

// Plugged in while the loop runs, the pad is opened and played; unplugged while it holds keys,
// they go up; plugged in again, it plays again.
TEST_F(SdlVirtualPad, PlayedAndHotPlugged)
{
    const PadStep steps[] = {
        {1, plugIn, 0, 0},
        {3, press, SDL_CONTROLLER_BUTTON_A, 0},
        {4, release, SDL_CONTROLLER_BUTTON_A, 0},
        {5, tilt, SDL_CONTROLLER_AXIS_LEFTY, 30000},
        {6, tilt, SDL_CONTROLLER_AXIS_LEFTY, 12000},   // inside the band: Down stays down
        {7, tilt, SDL_CONTROLLER_AXIS_LEFTY, 31000},
        {8, tilt, SDL_CONTROLLER_AXIS_LEFTY, 0},
        {9, tilt, SDL_CONTROLLER_AXIS_RIGHTY, -32768},
        {10, press, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0},
        {11, tilt, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767},
        {13, unplug, 0, 0},
        {15, plugIn, 0, 0},
        {17, press, SDL_CONTROLLER_BUTTON_B, 0},
    };
    Run(steps, sizeof steps / sizeof steps[0], 19);

    const std::vector<KeyEvent> expected = {
        {3, scanEnter, '\r'}, {5, scanDown, 0}, {9, scanA, 'a'},
        {10, scanM, 'm'},     {11, scanD, 'd'}, {17, scanEsc, 27},
    };
    EXPECT_EQ(keyEvents, expected);
    // The keys down after each pass, in the order of gameKeys.
    const std::string none = "", enter = "28 ", down = "80 ", pitch = "30 ", roll = "30 50 ";
    const std::string flying = "30 50 32 ", esc = "1 ";
    const std::vector<std::string> keys = {
        none, none,   none,   enter, none, down, down, down, none, pitch,
        roll, flying, flying, none,  none, none, none, esc,  esc,
    };
    EXPECT_EQ(keysByPass, keys);
}

}   // namespace
