// SPDX-License-Identifier: MIT
// The game played with a pad alone: SDL's virtual game controller is plugged in while the game
// runs, goes from the start-up picture through the menu and the vehicle selection into a race,
// drives, turns, pitches, rolls and rises there, and leaves the race for the menu. The game's
// own code runs on the real SDL layer; the pad is moved between passes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Screens.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "sim/Player.h"

namespace {

enum PadAction { plugIn, press, release, tilt };

struct PadStep {
    int32_t pass;   // the pass whose event poll sees the step
    PadAction action;
    int control;     // button or axis
    int32_t value;   // tilt: the raw axis value
};

constexpr int32_t fullTilt = 30000;
constexpr int32_t halfTilt = 12000;         // between the dead zone and the press threshold
constexpr int32_t triggerAtRest = -32768;   // a virtual axis is a trigger at rest at its low end
constexpr int32_t triggerPulled = 32767;

const PadStep padSteps[] = {
    {1, plugIn, 0, 0},
    // Start-up picture: the south button.
    {3, press, SDL_CONTROLLER_BUTTON_A, 0},
    {4, release, SDL_CONTROLLER_BUTTON_A, 0},
    // Menu: d-pad down to the movie, then one wavering push of the stick up back to the start.
    {6, press, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
    {7, release, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
    {9, tilt, SDL_CONTROLLER_AXIS_LEFTY, -fullTilt},
    {10, tilt, SDL_CONTROLLER_AXIS_LEFTY, -halfTilt},
    {11, tilt, SDL_CONTROLLER_AXIS_LEFTY, -fullTilt},
    {12, tilt, SDL_CONTROLLER_AXIS_LEFTY, 0},
    {14, press, SDL_CONTROLLER_BUTTON_START, 0},
    {15, release, SDL_CONTROLLER_BUTTON_START, 0},
    // Vehicle selection: the stick right, the d-pad right, the south button.
    {17, tilt, SDL_CONTROLLER_AXIS_LEFTX, fullTilt},
    {18, tilt, SDL_CONTROLLER_AXIS_LEFTX, 0},
    {20, press, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0},
    {21, release, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0},
    {23, press, SDL_CONTROLLER_BUTTON_A, 0},
    {24, release, SDL_CONTROLLER_BUTTON_A, 0},
    // Race: faster, left, pitch up, roll, rise; then the east button back to the menu.
    {26, press, SDL_CONTROLLER_BUTTON_DPAD_UP, 0},
    {32, release, SDL_CONTROLLER_BUTTON_DPAD_UP, 0},
    {33, tilt, SDL_CONTROLLER_AXIS_LEFTX, -fullTilt},
    {39, tilt, SDL_CONTROLLER_AXIS_LEFTX, 0},
    {41, tilt, SDL_CONTROLLER_AXIS_RIGHTY, -fullTilt},
    {43, tilt, SDL_CONTROLLER_AXIS_RIGHTY, 0},
    {45, press, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
    {47, release, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
    {49, tilt, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerPulled},
    {51, tilt, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerAtRest},
    {53, press, SDL_CONTROLLER_BUTTON_B, 0},
    {54, release, SDL_CONTROLLER_BUTTON_B, 0},
};
constexpr int passCount = 56;

SDL_Joystick* pad = nullptr;

void PlugIn()
{
    int deviceIndex = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    pad = deviceIndex >= 0 ? SDL_JoystickOpen(deviceIndex) : nullptr;
    if (pad == nullptr) return;
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, triggerAtRest);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerAtRest);
}

void Apply(const PadStep& step)
{
    if (step.action == plugIn) {
        PlugIn();
        return;
    }
    if (pad == nullptr) return;
    if (step.action == tilt) SDL_JoystickSetVirtualAxis(pad, step.control, step.value);
    else SDL_JoystickSetVirtualButton(pad, step.control, step.action == press ? 1 : 0);
}

// The game as each pass left it.
struct PassRecord {
    ScreenState screen;
    int32_t menuIndex;
    int32_t chosenVehicle;
    PlayerState player;
    int heightKey;   // IsKeyDown(scanD)
};
std::vector<PassRecord> records;

void EndPass(int32_t pass)
{
    records.push_back({screenState, menuIndex, chosenVehicle, player, IsKeyDown(scanD)});
    for (const PadStep& step : padSteps) {
        if (step.pass == pass + 1) Apply(step);
    }
}

TEST(PadGame, MenusAndRaceWithAPadAlone)
{
    ASSERT_EQ(chdir(VELMORA_DATA_DIR), 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy video driver never gives the window the focus; SDL keeps pad events from
    // windows without it unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    setenv("VELMORA_FRAMES", std::to_string(passCount).c_str(), 1);
    setenv("VELMORA_SEED", "1", 1);
    for (const char* name :
         {"VELMORA_TRACE", "VELMORA_INPUT", "VELMORA_AUTOPILOT", "VELMORA_CAPTURE"}) {
        unsetenv(name);
    }
    records.reserve(passCount);
    // The game registers no pass-end callback of its own without VELMORA_TRACE.
    RegisterPassEndCallback(EndPass);
    char program[] = "velmora";
    char* arguments[] = {program, nullptr};
    ASSERT_EQ(RunGame(1, arguments), 0);
    ASSERT_NE(pad, nullptr) << "no virtual pad: " << SDL_GetError();
    ASSERT_EQ(records.size(), static_cast<size_t>(passCount));

    struct ScreenCheck {
        int32_t pass;
        ScreenState screen;
        int32_t menuIndex;
    };
    const ScreenCheck screens[] =
        {
            {2, screenStartup, 0},        {3, screenMainMenu, 0},
            {6, screenMainMenu, 1},       {9, screenMainMenu, 0},
            {12, screenMainMenu, 0},   // one push, one step, however it wavers
            {14, screenVehicleSelect, 0}, {17, screenVehicleSelect, 1},
            {20, screenVehicleSelect, 2}, {23, screenRace, 0},
            {52, screenRace, 0},          {53, screenMainMenu, 0},
        };
    for (const ScreenCheck& c : screens) {
        EXPECT_EQ(records[c.pass].screen, c.screen) << "pass " << c.pass;
        EXPECT_EQ(records[c.pass].menuIndex, c.menuIndex) << "pass " << c.pass;
    }
    EXPECT_EQ(records[23].chosenVehicle, 2);

    const PlayerState& started = records[25].player;
    EXPECT_GT(records[31].player.speed, started.speed) << "d-pad up: faster";
    EXPECT_NE(records[38].player.heading, records[32].player.heading) << "stick left: turning";
    EXPECT_NE(records[42].player.pitch, records[40].player.pitch) << "right stick up: pitch";
    EXPECT_NE(records[46].player.roll, records[44].player.roll) << "left shoulder: roll";
    EXPECT_EQ(records[48].heightKey, 0);
    EXPECT_EQ(records[49].heightKey, 1) << "right trigger: rise";
    EXPECT_EQ(records[51].heightKey, 0);
}

}   // namespace
