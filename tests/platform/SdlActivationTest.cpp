// SPDX-License-Identifier: MIT
// Switching away and back: activation in a window, suspend in full screen or when minimised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/Activation.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

std::vector<std::string> calls;
int suspendAnswer = 1;

void LogActivate(int active) { calls.push_back("activate " + std::to_string(active)); }

// The dummy video driver never gives the window back its focus, so a suspend that waits is
// ended by a quit request, which also ends the wait.
int LogSuspend(DrawingSurface* surface, int reason)
{
    EXPECT_NE(surface, nullptr);
    calls.push_back("suspend " + std::to_string(reason));
    if (reason == suspendAway && suspendAnswer != suspendIgnore) RequestQuit();
    return suspendAnswer;
}

class SdlActivation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        calls.clear();
        RegisterActivateCallback(LogActivate);
        RegisterSuspendCallback(LogSuspend);
    }
};

TEST_F(SdlActivation, WindowReportsFocusAndMinimisingSuspends)
{
    ASSERT_TRUE(SetTestMode(16, 1));
    suspendAnswer = 1;
    HandleFocusChange(0);
    HandleFocusChange(1);
    HandleMinimised();
    const std::vector<std::string> expected = {"activate 0", "activate 1", "suspend 1",
                                               "suspend 2"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SdlActivation, FullScreenSuspendsUnlessIgnored)
{
    struct Case {
        int answer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, {"suspend 1", "suspend 2"}},
        {0, {"suspend 1", "suspend 2"}},
        {suspendIgnore, {"suspend 1"}},
    };
    ASSERT_TRUE(SetTestMode(8, 0));
    for (const Case& c : cases) {
        calls.clear();
        suspendAnswer = c.answer;
        HandleFocusChange(1);   // gaining the focus in full screen tells nobody
        HandleFocusChange(0);
        EXPECT_EQ(calls, c.calls) << "answer " << c.answer;
    }
}

}   // namespace
