// SPDX-License-Identifier: MIT
// The input recorder on the recording platform's main loop: what a recording holds, that each
// pass reaches the file before the game acts on it, and that a recording replays into itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/InputRecorder.h"
#include "platform/Platform.h"
#include "platform/Script.h"
#include "platform/recording/Recording.h"

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's side: counts the key-down events it gets, and in its logic step plays a program
// driving beside the player (held keys, a menu tap, mouse motion) that a recording leaves out.
int keyDownsSeen = 0;
void CountKeyDown(const Event*) { ++keyDownsSeen; }
void IgnoreActivation(int) {}
void DriveBeside()
{
    int pass = RecordedPass();
    SetVirtualKey(scanDown, 1);
    SetVirtualKey(scanA, pass < 3 ? 1 : 0);
    if (pass == 1) PressVirtualKey(scanEnter);
    AddVirtualMouseMotion(100, -100);
}

class InputRecording : public testing::Test {
protected:
    void SetUp() override
    {
        ResetRecordingPlatform();
        keyDownsSeen = 0;
        RegisterKeyDownCallback(CountKeyDown);
        RegisterActivateCallback(IgnoreActivation);
        RegisterLogicCallback(DriveBeside);
        ModeRecord mode = {};
        ASSERT_EQ(FindDisplayMode(&mode, 640, 480, 16), 1);
        ASSERT_EQ(SetDisplayMode(&mode, 1, 2, 1), 1);   // a window, so that close ends the run
    }
    void TearDown() override
    {
        CloseInputRecording();
        std::filesystem::remove(first);
        std::filesystem::remove(second);
        ResetRecordingPlatform();
    }
    void Script(const std::string& text)
    {
        ASSERT_GE(LoadScriptFromMemory(text.data(), static_cast<int>(text.size()), "script"), 0);
    }
    std::filesystem::path first = Temporary("first");
    std::filesystem::path second = Temporary("second");

private:
    static std::filesystem::path Temporary(const char* name)
    {
        return std::filesystem::temp_directory_path() /
               ("velmora-recording-" + std::to_string(::getpid()) + "-" + name);
    }
};

constexpr const char* playerInput =
    "0 down Up\n"
    "0 mouse 5 -3\n"
    "0 down A\n"   // held by the program as well until pass 3
    "1 down Left\n"
    "1 up Left\n"   // down and up within one poll
    "1 up A\n"
    "1 down 57\n"   // a key without a name
    "2 activate 0\n"
    "2 up Up\n"
    "2 mouse 0 0\n"   // no motion, no line
    "3 close\n";

constexpr const char* heading = "# Velmora input recording: replay it with VELMORA_INPUT=FILE\n";

// Every line of a pass is on disk when the pass's poll ends, before its logic step runs: a run
// that dies in the pass leaves the input that led there.
TEST_F(InputRecording, EachPassIsOnDiskBeforeTheGameActsOnIt)
{
    Script(playerInput);
    QueueKeyDown(scanZ);   // a device's key in pass 0, after the script's
    ASSERT_EQ(OpenInputRecording(first.c_str(), 77, 1), 1);
    const std::string expected[] = {
        std::string(heading) + "seed 77\nautopilot 1\n",
        "0 down Up\n0 down A\n0 down Z\n0 mouse 5 -3\n",
        "1 down Left\n1 down 57\n1 up A\n1 up Left\n",
        "2 activate 0\n2 up Up\n",
        "3 close\n",
    };
    std::string sofar = expected[0];
    EXPECT_EQ(ReadFile(first), sofar);
    for (int pass = 0; pass < 4; ++pass) {
        sofar += expected[pass + 1];
        ASSERT_EQ(RunRecordedPasses(1), 1);
        EXPECT_EQ(ReadFile(first), sofar) << "after pass " << pass;
    }
    EXPECT_EQ(RecordedQuitRequested(), 1);
    // The game got every key-down: the script's four, the queued Z, the program's Enter.
    EXPECT_EQ(keyDownsSeen, 6);
}

// Replaying a recording with the recorder on writes the same recording again.
TEST_F(InputRecording, ARecordingReplaysIntoItself)
{
    Script(playerInput);
    ASSERT_EQ(OpenInputRecording(first.c_str(), 5, 0), 1);
    RunRecordedPasses(10);
    CloseInputRecording();
    int firstKeyDowns = keyDownsSeen;

    SetUp();
    ASSERT_EQ(LoadScript(first.c_str()), 10);
    uint32_t seed = 0;
    ASSERT_EQ(ScriptSeed(&seed), 1);
    ASSERT_EQ(OpenInputRecording(second.c_str(), seed, ScriptAutopilot()), 1);
    RunRecordedPasses(10);
    CloseInputRecording();
    EXPECT_EQ(keyDownsSeen, firstKeyDowns);
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

// A recording that cannot be written is said so and stops; the run is not held up by it.
TEST_F(InputRecording, AFileThatCannotBeWrittenIsReported)
{
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"/nonexistent-folder/recording", "cannot create file"},
        {"/dev/full", "a device, not a regular file"},
    };
    for (const Case& c : cases) {
        if (std::strcmp(c.path, "/dev/full") == 0 && !std::filesystem::exists(c.path)) continue;
        testing::internal::CaptureStderr();
        EXPECT_EQ(OpenInputRecording(c.path, 1, 0), 0) << c.path;
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(InputRecordingActive(), 0);
    }
    Script(playerInput);
    EXPECT_EQ(RunRecordedPasses(4), 4);
}

}   // namespace
