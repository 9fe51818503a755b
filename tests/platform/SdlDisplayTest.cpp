// SPDX-License-Identifier: MIT
// Display modes on SDL's dummy video driver: the search, the set with its results and errors,
// the colour-depth mask, the switch between full screen and a window, and the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Errors.h"
#include "platform/sdl/Keyboard.h"
#include "platform/sdl/PlayerSettings.h"
#include "platform/sdl/SdlState.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

const DriverOptions allDepths = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 15};

class SdlDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        SetDriverOptions(&allDepths);
        LastErrorCode();
    }
    void TearDown() override { SetDriverOptions(&allDepths); }
};

TEST_F(SdlDisplay, FindsListedModesOnly)
{
    struct Case {
        int width, height, bits;
        int found;
    };
    const Case cases[] = {
        {640, 480, 8, 1},  {640, 480, 16, 1}, {640, 480, 15, 0}, {640, 480, 24, 0},
        {640, 480, 32, 0}, {800, 600, 16, 0}, {320, 200, 8, 0},  {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ModeRecord mode;
        std::memset(&mode, 0x5A, sizeof mode);
        ModeRecord before = mode;
        ASSERT_EQ(FindDisplayMode(&mode, c.width, c.height, c.bits), c.found)
            << c.width << "x" << c.height << "x" << c.bits;
        if (c.found) {
            EXPECT_EQ(mode.width, c.width);
            EXPECT_EQ(mode.height, c.height);
            EXPECT_EQ(mode.bitsPerPixel, c.bits);
        } else {
            EXPECT_EQ(std::memcmp(&mode, &before, sizeof mode), 0) << "record must stay as it was";
        }
    }
}

TEST_F(SdlDisplay, ModeSetGivesTheBackBuffer)
{
    struct Case {
        int bits, windowed, rowBytes;
    };
    const Case cases[] = {{8, 0, 640}, {16, 1, 1280}, {8, 1, 640}, {16, 0, 1280}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SetTestMode(c.bits, c.windowed)) << c.bits << " bits, windowed " << c.windowed;
        DrawingSurface* surface = CurrentSurface(TestDisplay());
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->width, 640);
        EXPECT_EQ(surface->height, 480);
        EXPECT_EQ(surface->bitsPerPixel, c.bits);
        EXPECT_EQ(surface->rowBytes, c.rowBytes);
        ASSERT_NE(surface->pixels, nullptr);
        surface->pixels[c.rowBytes * 480 - 1] = 1;   // the whole buffer is writable
        FlipPages(TestDisplay(), 2);
        EXPECT_EQ(LastErrorCode(), platformOk);
    }
}

// A refused mode set reports its reason and leaves the previous mode as it was.
TEST_F(SdlDisplay, RefusedModeSetKeepsThePreviousMode)
{
    ASSERT_TRUE(SetTestMode(16, 0));
    ModeRecord eight = {};
    ASSERT_EQ(FindDisplayMode(&eight, 640, 480, 8), 1);
    ModeRecord unfilled = {};
    ModeRecord forged = eight;
    forged.bitsPerPixel = 24;

    struct Case {
        const ModeRecord* mode;
        int pages;
        int mask;
        int error;
        const char* what;
    };
    const Case cases[] = {
        {&eight, 2, 2, platformErrorModeNotSupported, "8 bits excluded by the depth mask"},
        {&eight, 2, 0, platformErrorModeNotSupported, "every depth excluded"},
        {&unfilled, 2, 15, platformErrorInvalidMode, "a record the search never filled"},
        {&forged, 2, 15, platformErrorInvalidMode, "a record not in the list"},
        {&eight, 3, 15, platformErrorInvalidArgument, "three pages"},
        {&eight, 0, 15, platformErrorInvalidArgument, "no page"},
        {nullptr, 2, 15, platformErrorInvalidArgument, "no record"},
    };
    for (const Case& c : cases) {
        DriverOptions options = allDepths;
        options.depthMask = c.mask;
        SetDriverOptions(&options);
        EXPECT_EQ(SetDisplayMode(c.mode, 0, c.pages, 1), 0) << c.what;
        EXPECT_EQ(LastErrorCode(), c.error) << c.what;
        EXPECT_EQ(LastErrorCode(), platformOk) << "cleared on read";
        DrawingSurface* surface = CurrentSurface(TestDisplay());
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->bitsPerPixel, 16) << c.what;
    }
    DriverOptions sixteenOnly = allDepths;
    sixteenOnly.depthMask = 2;
    SetDriverOptions(&sixteenOnly);
    EXPECT_TRUE(SetTestMode(16, 1)) << "the mask lets 16 bits through";
}

struct SwitchNote {
    int bits, windowed;
};
std::vector<SwitchNote> switches;
int enterKeys = 0;

void NoteSwitch(const ModeRecord* mode, int windowed)
{
    switches.push_back({mode->bitsPerPixel, windowed});
}
void CountEnter(const Event*) { ++enterKeys; }

// Alt+Enter toggles the current mode between full screen and a window, tells the notification,
// and does not reach the game as Enter.
TEST_F(SdlDisplay, AltEnterTogglesWindowed)
{
    ASSERT_TRUE(SetTestMode(8, 0));
    switches.clear();
    enterKeys = 0;
    RegisterModeSwitchCallback(NoteSwitch);
    RegisterKeyDownCallback(CountEnter);
    for (int i = 0; i < 2; ++i) {
        HandlePcKey(scanEnter, '\r', 1, 1);   // Alt held
        HandlePcKey(scanEnter, '\r', 0, 1);
    }
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0].windowed, 1);
    EXPECT_EQ(switches[1].windowed, 0);
    EXPECT_EQ(switches[0].bits, 8);
    EXPECT_EQ(enterKeys, 0);
    EXPECT_EQ(CurrentSurface(TestDisplay())->bitsPerPixel, 8);
}

// Alt+Enter, as the desktop delivers it (a key event pushed into SDL's queue), is the run's
// window choice from then on: the game's next screen change, which asks for full screen, keeps
// the window, and after Alt+Enter back it is full screen again. The settings file is not
// written; the choice lasts the run.
void PushAltEnter()
{
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event = {};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.mod = KMOD_LALT;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
}

TEST_F(SdlDisplay, AltEnterIsTheRunsWindowChoice)
{
    const PlayerSettings saved = playerSettings;
    playerSettings.fullScreen = 1;
    ASSERT_TRUE(SetTestMode(16, 0));
    RegisterModeSwitchCallback(NoteSwitch);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    struct Step {
        bool altEnter;   // the player's Alt+Enter, else the game's full-screen mode set
        int bits;        // of the game's mode set
        int windowed;    // what the display is afterwards
    };
    const Step steps[] = {
        {true, 0, 1},     // to a window
        {false, 8, 1},    // menu to selection: still a window
        {false, 16, 1},   // race to menu: still a window
        {true, 0, 0},     // back to full screen
        {false, 8, 0},    // and the next screen stays full screen
    };
    for (const Step& step : steps) {
        if (step.altEnter) {
            PushAltEnter();
            PollEvents(0);
        } else {
            ASSERT_TRUE(SetTestMode(step.bits, 0));
        }
        EXPECT_EQ(videoState.windowed, step.windowed) << (step.altEnter ? "Alt+Enter" : "mode set");
    }
    playerSettings = saved;
}

// A window scale larger than the desktop takes is cut to the largest that fits, said once on
// standard error; one that fits is kept.
TEST_F(SdlDisplay, WindowScaleFitsTheDesktop)
{
    const PlayerSettings saved = playerSettings;
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const int fitting = std::max(1, std::min(usable.w / 640, (usable.h - 64) / 480));
    CloseDisplay();
    testing::internal::CaptureStderr();
    for (int32_t asked : {maxWindowScale, maxWindowScale, fitting}) {
        playerSettings.windowScale = asked;
        ASSERT_TRUE(SetTestMode(16, 1));
        int width = 0, height = 0;
        SDL_GetWindowSize(videoState.window, &width, &height);
        EXPECT_EQ(width, 640 * fitting) << "window_scale " << asked;
        EXPECT_EQ(height, 480 * fitting) << "window_scale " << asked;
        CloseDisplay();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    const std::string line = "window_scale 8 does not fit the desktop";
    EXPECT_NE(told.find(line), std::string::npos) << told;
    EXPECT_EQ(told.find(line), told.rfind(line)) << told;
    playerSettings = saved;
}

TEST_F(SdlDisplay, PaletteRangesAreChecked)
{
    ASSERT_TRUE(SetTestMode(8, 0));
    DrawingSurface* surface = CurrentSurface(TestDisplay());
    PaletteEntry entries[paletteSize];
    for (int i = 0; i < paletteSize; ++i) entries[i] = {uint8_t(i), 1, 2, 0};
    SetPalette(surface, entries, paletteSize, 0);
    EXPECT_EQ(surface->palette[255].red, 255);

    PaletteEntry white[10];
    for (PaletteEntry& entry : white) entry = {255, 255, 255, 0};
    SetPalette(surface, white, 10, 250);   // runs past entry 255: refused
    EXPECT_EQ(LastErrorCode(), platformErrorInvalidArgument);
    EXPECT_EQ(surface->palette[250].red, 250);
    SetPalette(surface, white, 6, 250);
    EXPECT_EQ(surface->palette[255].green, 255);
    EXPECT_EQ(surface->palette[249].green, 1);
}

TEST_F(SdlDisplay, VirtualCursor)
{
    ASSERT_TRUE(SetTestMode(16, 0));
    int32_t x = -1, y = -1;
    struct Case {
        int32_t setX, setY, x, y;
    };
    const Case cases[] = {
        {320, 240, 320, 240}, {0, 0, 0, 0}, {-5, 9999, 0, 479}, {700, -1, 639, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetCursorPosition(c.setX, c.setY), 1);
        EXPECT_EQ(GetCursorPosition(&x, &y), 1);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    EXPECT_EQ(GetCursorPosition(nullptr, &y), 0);
}

TEST_F(SdlDisplay, MouseParametersAreStoredOnly)
{
    int32_t saved[3];
    ASSERT_EQ(GetMouseParameters(saved), 1);
    const int32_t game[3] = {0, 0, 1};
    ASSERT_EQ(SetMouseParameters(game), 1);
    int32_t now[3];
    ASSERT_EQ(GetMouseParameters(now), 1);
    EXPECT_EQ(now[0], 0);
    EXPECT_EQ(now[1], 0);
    EXPECT_EQ(now[2], 1);
    EXPECT_EQ(SetMouseParameters(saved), 1);
    EXPECT_EQ(GetMouseParameters(nullptr), 0);
    EXPECT_EQ(SetMouseParameters(nullptr), 0);
}

TEST_F(SdlDisplay, ShowCursorCounts)
{
    int start = ShowCursor(1) - 1;
    EXPECT_EQ(ShowCursor(0), start);
    EXPECT_EQ(ShowCursor(0), start - 1);
    EXPECT_EQ(ShowCursor(0), start - 2);
    EXPECT_EQ(ShowCursor(1), start - 1);
    EXPECT_EQ(ShowCursor(1), start);
}

}   // namespace
