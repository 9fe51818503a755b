// SPDX-License-Identifier: MIT
// The whole start-up, two passes of the main loop and the shutdown on the recording platform,
// in the generated data folder: every step in its place, the 18-argument cut, the first frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Options.h"
#include "app/Screens.h"
#include "app/Startup.h"
#include "platform/recording/Recording.h"
#include "tests/support/GeneratedData.h"

namespace {

std::string Describe(const RecordedCall& call)
{
    char text[200];
    const int* n = call.ints;
    switch (call.kind) {
        case recordedSetDriverOptions: std::snprintf(text, sizeof text, "driver options"); break;
        case recordedStartFramework:
            std::snprintf(text, sizeof text, "framework %s", call.name);
            break;
        case recordedRegisterCallback: std::snprintf(text, sizeof text, "register %d", n[0]); break;
        case recordedLoadPicture: std::snprintf(text, sizeof text, "picture %s", call.name); break;
        case recordedFindDisplayMode:
            std::snprintf(text, sizeof text, "find %dx%dx%d", n[0], n[1], n[2]);
            break;
        case recordedSetDisplayMode:
            std::snprintf(text, sizeof text, "set %dx%dx%d windowed %d pages %d system %d", n[0],
                          n[1], n[2], n[3], n[4], n[5]);
            break;
        case recordedSetPalette:
            std::snprintf(text, sizeof text, "palette %d from %d", n[0], n[1]);
            break;
        case recordedRealizePalette:
            std::snprintf(text, sizeof text, "realize %d from %d wait %d", n[0], n[1], n[2]);
            break;
        case recordedPlayWave:
            std::snprintf(text, sizeof text, "sound %s %x", n[1] ? "(none)" : call.name,
                          static_cast<unsigned>(n[0]));
            break;
        case recordedRunMainLoop: std::snprintf(text, sizeof text, "main loop"); break;
        case recordedMainLoopEnd:
            std::snprintf(text, sizeof text, "main loop end after %d", n[0]);
            break;
        case recordedSetMouseParameters:
            std::snprintf(text, sizeof text, "mouse %d %d %d", n[0], n[1], n[2]);
            break;
        case recordedShowCursor: std::snprintf(text, sizeof text, "show cursor %d", n[0]); break;
        case recordedSetCursorPosition:
            std::snprintf(text, sizeof text, "cursor to %d %d", n[0], n[1]);
            break;
        default: std::snprintf(text, sizeof text, "call of kind %d", call.kind); break;
    }
    return text;
}

const std::vector<std::string> expectedRun = {
    "driver options",
    "framework Velmora",
    "register 0",
    "register 1",
    "register 2",
    "register 3",
    "register 4",
    "register 5",
    "register 6",
    "picture bitmaps\\backgr1.bmp",
    "picture bitmaps\\Choosetex.bmp",
    "picture bitmaps\\Startup.bmp",
    "picture bitmaps\\Main1.bmp",
    "picture bitmaps\\Main2.bmp",
    "picture bitmaps\\Main3.bmp",
    "picture bitmaps\\Choose.bmp",
    "picture bitmaps\\Choosetex.bmp",
    "picture bitmaps\\Loser.bmp",
    "picture bitmaps\\NotGood.bmp",
    "picture bitmaps\\Winner.bmp",
    "picture bitmaps\\Preis.bmp",
    "picture bitmaps\\NextLevel.bmp",
    "picture bitmaps\\Exit.bmp",
    "find 640x480x16",
    "sound WAVE\\STARTUP.WAV 2001",
    // The content start-up ends with the mouse set-up, at the centre of the mode found above.
    "mouse 0 0 1",
    "show cursor 0",
    "cursor to 320 240",
    "set 640x480x16 windowed 0 pages 2 system 1",
    "palette 256 from 0",
    "realize 256 from 0 wait 1",
    "sound (none) 2009",   // the empty menu loop cuts the start-up sound
    "register 7",          // the trace's pass-end callback
    "main loop",
    "main loop end after 2",
    "mouse 6 10 1",   // the user's settings, as read at start-up
    "show cursor 1",
};

TEST(StartUp, RunsEveryStepInOrderThenShutsDown)
{
    ASSERT_EQ(chdir(GeneratedDataFolder().c_str()), 0) << GeneratedDataFolder();
    std::string trace = testing::TempDir() + "app_startup_" + std::to_string(getpid()) + ".jsonl";
    setenv("VELMORA_FRAMES", "2", 1);
    setenv("VELMORA_TRACE", trace.c_str(), 1);
    unsetenv("VELMORA_INPUT");
    ResetRecordingPlatform();

    // 19 arguments: the 18th is seen, the 19th is cut off as the command line would be.
    std::vector<char*> argv(1, const_cast<char*>("velmora"));
    for (int i = 1; i < 18; ++i) argv.push_back(const_cast<char*>("-x"));
    argv.push_back(const_cast<char*>("-NOVGA"));
    argv.push_back(const_cast<char*>("-nolinear"));
    argv.push_back(nullptr);
    EXPECT_EQ(RunGame(static_cast<int>(argv.size()) - 1, argv.data()), 0);
    EXPECT_EQ(driverOptions.allowVga, 0);
    EXPECT_EQ(driverOptions.allowLinear, 1);

    std::vector<std::string> run;
    for (int i = 0; i < recordedCallCount; ++i) run.push_back(Describe(recordedCalls[i]));
    EXPECT_EQ(run, expectedRun);
    EXPECT_EQ(screenState, screenStartup);
    EXPECT_EQ(RecordedCursorShowCount(), 0);

    // The frames showed the start-up picture, as the platform puts it on a 16-bit screen.
    ASSERT_NE(pictures[pictureStartup], nullptr);
    std::vector<uint8_t> expected(640 * 480 * 2);
    DrawingSurface screen{};
    screen.width = 640;
    screen.height = 480;
    screen.bitsPerPixel = 16;
    screen.rowBytes = 640 * 2;
    screen.pixels = expected.data();
    PutPicture(&screen, 0, 0, pictures[pictureStartup], 0);
    EXPECT_EQ(std::memcmp(recordedFrontBuffer, expected.data(), expected.size()), 0);

    // One trace line per pass, written at the pass's end.
    std::FILE* file = std::fopen(trace.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[2048];
    for (const char* start : {"{\"pass\":0,\"state\":0,", "{\"pass\":1,\"state\":0,"}) {
        ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
        EXPECT_EQ(std::strncmp(line, start, std::strlen(start)), 0) << line;
    }
    EXPECT_EQ(std::fgets(line, sizeof line, file), nullptr);
    std::fclose(file);

    unsetenv("VELMORA_FRAMES");
    unsetenv("VELMORA_TRACE");
    std::remove(trace.c_str());
}

}   // namespace
