// SPDX-License-Identifier: MIT
// Virtual input on the recording platform: keys held by a program beside the keyboard's, key
// presses delivered with the next pass's events, mouse motion on the cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Script.h"
#include "platform/recording/Recording.h"

namespace {

std::vector<std::string> keys;

void LogKey(const Event* event)
{
    keys.push_back(std::to_string((event->message >> scanCodeShift) & scanCodeMask) + " in " +
                   std::to_string(RecordedPass()));
}

void PressInPassOne()
{
    if (RecordedPass() == 1) PressVirtualKey(scanEnter);
}

class VirtualInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRecordingPlatform();
        keys.clear();
        RegisterKeyDownCallback(LogKey);
    }
    void TearDown() override { ResetRecordingPlatform(); }
};

TEST_F(VirtualInput, VirtualKeysMergeWithTheKeyboard)
{
    struct Case {
        int real, virtualKey, down;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        SetRecordedKey(scanLeft, c.real);
        SetVirtualKey(scanLeft, c.virtualKey);
        EXPECT_EQ(IsKeyDown(scanLeft), c.down) << "real " << c.real << ", virtual " << c.virtualKey;
    }
    SetVirtualKey(-1, 1);
    SetVirtualKey(scanCodeCount, 1);
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(scanCodeCount), 0);
    EXPECT_TRUE(keys.empty());   // holding a key delivers no event
    ResetRecordingPlatform();
    EXPECT_EQ(IsKeyDown(scanLeft), 0);
}

// A press asked for in pass 1 arrives in pass 2 after the scripted and queued keys, without
// touching the key-down table; one asked for and then reset never arrives.
TEST_F(VirtualInput, APressArrivesWithTheNextPassAfterTheOtherKeys)
{
    const char* script = "2 down Up\n";
    ASSERT_EQ(LoadScriptFromMemory(script, int(std::strlen(script)), "test script"), 1);
    RegisterLogicCallback(PressInPassOne);
    RunRecordedPasses(2);
    QueueKeyDown(scanDown);
    RunRecordedPasses(2);
    const std::vector<std::string> expected = {"72 in 2", "80 in 2", "28 in 2"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(IsKeyDown(scanEnter), 0);

    PressVirtualKey(scanEsc);
    ResetRecordingPlatform();
    keys.clear();
    RegisterKeyDownCallback(LogKey);
    RunRecordedPasses(2);
    EXPECT_TRUE(keys.empty());
}

TEST_F(VirtualInput, MotionMovesTheCursor)
{
    SetRecordedCursor(320, 240);
    AddVirtualMouseMotion(-25, 40);
    int32_t x = 0, y = 0;
    ASSERT_EQ(GetCursorPosition(&x, &y), 1);
    EXPECT_EQ(x, 295);
    EXPECT_EQ(y, 280);
}

}   // namespace
