// SPDX-License-Identifier: MIT
// Virtual input on the SDL platform: keys held by a program beside the keyboard's, mouse motion
// on the cursor; and the environment a started program gets. When the presses a program asks
// for arrive is the pass order both platforms share (platform/Pass.h), tested on the recording
// platform (tests/VirtualInput.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/Keyboard.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

std::vector<std::string> calls;
int32_t currentPass = 0;

void LogKey(const Event* event)
{
    const uint32_t scanCode = (event->message >> scanCodeShift) & scanCodeMask;
    calls.push_back("key " + std::to_string(scanCode) + " in " + std::to_string(currentPass));
}

class SdlVirtualInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        ClearRunSettings();
        ReleaseAllKeys();
        for (int scanCode = 0; scanCode < scanCodeCount; ++scanCode) SetVirtualKey(scanCode, 0);
        calls.clear();
        currentPass = 0;
    }
    void TearDown() override { ClearRunSettings(); }
};

// IsKeyDown answers for either table; each is released on its own, and a held virtual key
// delivers no event.
TEST_F(SdlVirtualInput, VirtualKeysMergeWithTheKeyboard)
{
    struct Case {
        int real, virtualKey, down;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    RegisterKeyDownCallback(LogKey);
    for (const Case& c : cases) {
        ReleaseAllKeys();
        if (c.real) HandlePcKey(scanUp, 0, 1, 0);
        SetVirtualKey(scanUp, c.virtualKey);
        EXPECT_EQ(IsKeyDown(scanUp), c.down) << "real " << c.real << ", virtual " << c.virtualKey;
    }
    ReleaseAllKeys();   // the keyboard's keys, not the program's
    EXPECT_EQ(IsKeyDown(scanUp), 1);
    SetVirtualKey(scanUp, 0);
    EXPECT_EQ(IsKeyDown(scanUp), 0);
    SetVirtualKey(-1, 1);
    SetVirtualKey(scanCodeCount, 1);
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(scanCodeCount), 0);
    EXPECT_EQ(calls.size(), 2u);   // only the two real presses of Up
}

// Virtual motion moves the cursor like the mouse does: it stops at the screen's edge.
TEST_F(SdlVirtualInput, MotionMovesTheCursorWithinTheScreen)
{
    ASSERT_TRUE(SetTestMode(8, 0));
    struct Case {
        int32_t dx, dy, x, y;
    };
    const Case cases[] = {
        {100, -50, 420, 190}, {-30, 7, 290, 247}, {1000, 1000, 639, 479}, {-5000, -5000, 0, 0}};
    for (const Case& c : cases) {
        SetCursorPosition(320, 240);
        AddVirtualMouseMotion(c.dx, c.dy);
        int32_t x = -1, y = -1;
        ASSERT_EQ(GetCursorPosition(&x, &y), 1);
        EXPECT_EQ(x, c.x) << c.dx << ", " << c.dy;
        EXPECT_EQ(y, c.y) << c.dx << ", " << c.dy;
    }
}

// A program the game starts gets the environment without the game's run settings.
TEST_F(SdlVirtualInput, AStartedProgramSeesNoRunSettings)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::string name = "velmora-environment-" + std::to_string(::getpid());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    {
        std::ofstream program("movie");
        program << "#!/bin/sh\nenv > seen.tmp && mv seen.tmp seen\n";
    }
    ASSERT_EQ(::chmod("movie", 0755), 0);
    setenv("VELMORA_TRACE", "trace.jsonl", 1);
    setenv("VELMORA_FRAMES", "5", 1);
    setenv("VELMORA_ENVIRONMENT_TEST_OTHER", "1", 1);
    setenv("ENVIRONMENT_TEST_KEPT", "yes", 1);
    ASSERT_EQ(StartProgram("MOVIE.EXE", 5), 1);
    for (int waited = 0; waited < 10000 && !std::filesystem::exists("seen"); waited += 10) {
        SDL_Delay(10);
    }
    std::stringstream seen;
    seen << std::ifstream("seen").rdbuf();
    unsetenv("VELMORA_TRACE");
    unsetenv("VELMORA_ENVIRONMENT_TEST_OTHER");
    unsetenv("ENVIRONMENT_TEST_KEPT");
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    EXPECT_NE(seen.str().find("ENVIRONMENT_TEST_KEPT=yes"), std::string::npos) << seen.str();
    EXPECT_EQ(seen.str().find("VELMORA_"), std::string::npos) << seen.str();
}

}   // namespace
