// SPDX-License-Identifier: MIT
// How the picture fills the window or the screen: always the whole 640 x 480 picture with its
// aspect ratio and sharp pixels, in a window that asks for high-DPI pixels; whole factors only
// in full screen when asked for; the player's choice of a window and its scale.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include <cstdlib>

#include "platform/sdl/Keyboard.h"
#include "platform/sdl/PlayerSettings.h"
#include "platform/sdl/Scaling.h"
#include "platform/sdl/WindowIcon.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

TEST(SdlScaling, SharpAspectKeptAndWholeFactorsOnRequest)
{
    ASSERT_NE(TestDisplay(), nullptr);
    ClearCallbacks();
    struct Case {
        const char* setting;   // VELMORA_INTEGER_SCALE; null: unset
        int fileSetting;       // integer_scale of the settings file
        int bits;
        int windowed;
        int wholeFactors;
    };
    const Case cases[] = {
        {nullptr, 0, 16, 0, 0}, {"0", 0, 8, 0, 0},     {"1", 0, 16, 0, 1}, {"1", 0, 8, 0, 1},
        {"1", 0, 16, 1, 0},     {"2", 0, 16, 0, 0},    {"x", 0, 8, 0, 0},  {"1", 0, 8, 0, 1},
        {nullptr, 1, 16, 0, 1}, {nullptr, 1, 8, 1, 0}, {"0", 1, 16, 0, 0}, {"", 1, 8, 0, 1},
    };
    for (const Case& c : cases) {
        if (c.setting != nullptr) setenv("VELMORA_INTEGER_SCALE", c.setting, 1);
        else unsetenv("VELMORA_INTEGER_SCALE");
        PlayerSettings settings = DefaultPlayerSettings();
        settings.integerScale = c.fileSetting;
        ApplyPlayerSettings(settings);
        ASSERT_TRUE(SetTestMode(c.bits, c.windowed));
        PictureScaling scaling = {};
        ASSERT_EQ(QueryPictureScaling(&scaling), 1);
        const char* shown = c.setting != nullptr ? c.setting : "unset";
        EXPECT_EQ(scaling.logicalWidth, 640) << shown;
        EXPECT_EQ(scaling.logicalHeight, 480) << shown;
        EXPECT_EQ(scaling.nearest, 1) << shown;
        EXPECT_EQ(scaling.highDpi, 1) << shown;
        EXPECT_EQ(scaling.wholeFactors, c.wholeFactors)
            << shown << ", file " << c.fileSetting << ", windowed " << c.windowed;
    }
    unsetenv("VELMORA_INTEGER_SCALE");
    ApplyPlayerSettings(DefaultPlayerSettings());
}

// The icon built into the game decodes: the window shows it.
TEST(SdlScaling, TheWindowsIconIsBuiltIn) { EXPECT_EQ(WindowIconSize(), 64); }

int switchesNoted = 0;
void NoteSwitch(const ModeRecord*, int) { ++switchesNoted; }

// A player who chose a window gets one wherever the game asks for full screen, at the scale
// chosen as far as the desktop takes it (the dummy desktop may take less than the table asks);
// Alt+Enter still switches to full screen.
TEST(SdlScaling, ThePlayersWindow)
{
    ASSERT_NE(TestDisplay(), nullptr);
    ClearCallbacks();
    RegisterModeSwitchCallback(NoteSwitch);
    struct Case {
        int fullScreen, scale;
        int askWindowed;       // what the game asks for
        int windowed, width;   // what it gets
    };
    const Case cases[] = {
        {0, 2, 0, 1, 1280}, {0, 2, 1, 1, 1280}, {0, 3, 0, 1, 1920},
        {1, 2, 1, 1, 1280}, {1, 2, 0, 0, -1},
    };
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const int fitting = std::max(1, std::min(usable.w / 640, (usable.h - 64) / 480));
    for (const Case& c : cases) {
        ApplyPlayerSettings(DefaultPlayerSettings());
        ASSERT_TRUE(SetTestMode(16, 0));   // full screen first: each case's window is new
        PlayerSettings settings = DefaultPlayerSettings();
        settings.fullScreen = c.fullScreen;
        settings.windowScale = c.scale;
        ApplyPlayerSettings(settings);
        ASSERT_TRUE(SetTestMode(8, c.askWindowed));
        PictureScaling scaling = {};
        ASSERT_EQ(QueryPictureScaling(&scaling), 1);
        EXPECT_EQ(scaling.windowed, c.windowed)
            << "full screen " << c.fullScreen << ", asked " << c.askWindowed;
        if (c.width > 0) {
            const int width = 640 * std::min(c.width / 640, fitting);
            EXPECT_EQ(scaling.windowWidth, width);
            EXPECT_EQ(scaling.windowHeight, width * 3 / 4);
        }
    }
    PlayerSettings settings = DefaultPlayerSettings();
    settings.fullScreen = 0;
    ApplyPlayerSettings(settings);
    ASSERT_TRUE(SetTestMode(8, 0));
    HandlePcKey(scanEnter, '\r', 1, 1);   // Alt+Enter
    HandlePcKey(scanEnter, '\r', 0, 1);
    PictureScaling scaling = {};
    ASSERT_EQ(QueryPictureScaling(&scaling), 1);
    EXPECT_EQ(scaling.windowed, 0);
    EXPECT_EQ(switchesNoted, 1);
    ApplyPlayerSettings(DefaultPlayerSettings());
    ClearCallbacks();
}

}   // namespace
