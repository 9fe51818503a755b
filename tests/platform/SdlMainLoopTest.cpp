// SPDX-License-Identifier: MIT
// The main loop on SDL's dummy drivers: the order of the callbacks in a pass, the quit request
// and the scripted events of each pass (VELMORA_FRAMES is the shared pass order's, tested on the
// recording platform).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/SdlTestSupport.h"

namespace {

std::vector<std::string> calls;
int32_t currentPass = 0;
int quitOnScanCode = -1;

void LogDraw() { calls.push_back("draw"); }
void LogLogic() { calls.push_back("logic"); }
void LogPassEnd(int32_t pass)
{
    calls.push_back("end " + std::to_string(pass));
    currentPass = pass + 1;
}
void LogKey(const Event* event)
{
    int scanCode = static_cast<int>(event->message >> scanCodeShift & scanCodeMask);
    calls.push_back("key " + std::to_string(scanCode));
    if (scanCode == quitOnScanCode) RequestQuit();
}
void LogActivate(int active) { calls.push_back("activate " + std::to_string(active)); }

// The logic step's view of the keys and the cursor.
void LogInputState()
{
    int32_t x = 0, y = 0;
    GetCursorPosition(&x, &y);
    calls.push_back("up " + std::to_string(IsKeyDown(scanUp)) + " cursor " + std::to_string(x) +
                    "," + std::to_string(y));
}

class SdlMainLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        ClearRunSettings();
        calls.clear();
        quitOnScanCode = -1;
        RegisterDrawCallback(LogDraw);
        RegisterLogicCallback(LogLogic);
        RegisterKeyDownCallback(LogKey);
        RegisterActivateCallback(LogActivate);
        RegisterPassEndCallback(LogPassEnd);
    }
    void TearDown() override { ClearRunSettings(); }

    static void Script(const char* text)
    {
        ASSERT_GE(LoadScriptFromMemory(text, static_cast<int>(std::strlen(text)), "test script"),
                  1);
    }
};

// A quit request in the middle of the events does not cut the pass short: the remaining events,
// the logic and the draw step still run, then the loop ends.
TEST_F(SdlMainLoop, QuitEndsTheLoopAfterTheCurrentPass)
{
    ASSERT_TRUE(SetTestMode(16, 0));
    Script("1 down Esc\n1 down Enter\n2 down Up\n");
    quitOnScanCode = scanEsc;
    RunMainLoop(TestDisplay());
    const std::vector<std::string> expected = {
        "logic", "draw", "end 0", "key 1", "key 28", "logic", "draw", "end 1",
    };
    EXPECT_EQ(calls, expected);
}

// Scripted keys reach the callback and the key-down table; scripted motion moves the cursor.
TEST_F(SdlMainLoop, ScriptedEventsArriveInTheirPass)
{
    ASSERT_TRUE(SetTestMode(8, 0));
    SetCursorPosition(320, 240);
    RegisterLogicCallback(LogInputState);
    RegisterDrawCallback(nullptr);
    RegisterPassEndCallback(nullptr);
    Script("1 down Up\n1 mouse 5 -3\n2 up Up\n2 mouse -1000 0\n2 activate 0\n3 activate 1\n");
    setenv("VELMORA_FRAMES", "4", 1);
    RunMainLoop(TestDisplay());
    const std::vector<std::string> expected = {
        "up 0 cursor 320,240", "key 72",     "up 1 cursor 325,237", "activate 0",
        "up 0 cursor 0,237",   "activate 1", "up 0 cursor 0,237",
    };
    EXPECT_EQ(calls, expected);
}

// A close request asks in a window (the dummy driver answers yes) and is ignored in full screen.
TEST_F(SdlMainLoop, CloseRequestOnlyInAWindow)
{
    struct Case {
        int windowed;
        int passes;
    };
    const Case cases[] = {{1, 3}, {0, 5}};
    for (const Case& c : cases) {
        currentPass = 0;
        ASSERT_TRUE(SetTestMode(16, c.windowed));
        ClearScript();
        Script("2 close\n");
        setenv("VELMORA_FRAMES", "5", 1);
        RunMainLoop(TestDisplay());
        EXPECT_EQ(currentPass, c.passes) << "windowed " << c.windowed;
    }
}

// The loop closes the window when it ends; a new mode set opens another.
TEST_F(SdlMainLoop, EndClosesTheWindow)
{
    ASSERT_TRUE(SetTestMode(16, 0));
    setenv("VELMORA_FRAMES", "1", 1);
    RunMainLoop(TestDisplay());
    EXPECT_EQ(CurrentSurface(TestDisplay()), nullptr);
    ASSERT_TRUE(SetTestMode(16, 0));
    EXPECT_NE(CurrentSurface(TestDisplay()), nullptr);
}

}   // namespace
