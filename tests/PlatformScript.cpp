// SPDX-License-Identifier: MIT
// The VELMORA_INPUT script reader: what each line becomes, what is skipped and reported, and
// how the events are handed out by pass.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Script.h"

namespace {

struct LineCase {
    const char* line;
    bool valid;
    ScriptEvent event;   // when valid
};

// The quotes make leading and trailing blanks visible in a failure report.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ScriptLines : public testing::TestWithParam<LineCase> {};

// Loads one line and checks either its event or its report. A refused line must give no event and
// name the source and line; an accepted one must be silent and come back under its own pass
// number.
TEST_P(ScriptLines, ParseOrReportWithTheLineNumber)
{
    // The comment in front puts the tested line second, so the ":2:" looked for below shows that
    // comment lines are counted too.
    std::string text = std::string("# header\n") + GetParam().line + "\n";
    testing::internal::CaptureStderr();
    int count = LoadScriptFromMemory(text.data(), static_cast<int>(text.size()), "test.script");
    std::string message = testing::internal::GetCapturedStderr();
    if (!GetParam().valid) {
        EXPECT_EQ(count, 0);
        EXPECT_NE(message.find("test.script:2:"), std::string::npos) << message;
        return;
    }
    EXPECT_EQ(message, "");
    ASSERT_EQ(count, 1);
    ScriptEvent got;
    // Asks with room for one event, which is all the table holds; the ASSERT keeps got from being
    // read unfilled.
    ASSERT_EQ(ScriptEventsForPass(GetParam().event.pass, &got, 1), 1);
    EXPECT_EQ(got.pass, GetParam().event.pass);
    EXPECT_EQ(got.kind, GetParam().event.kind);
    EXPECT_EQ(got.a, GetParam().event.a);
    EXPECT_EQ(got.b, GetParam().event.b);
}

// Covers the limits from both sides: key number 255 is taken and 256 refused, pass 2147483647 is
// taken and 2147483648 refused. Key names ignore case, tabs and repeated blanks separate words,
// and a carriage return at the end is tolerated. Missing words and surplus words are both faults.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptLines,
    testing::Values(LineCase{"0 down Esc", true, {0, scriptKeyDown, scanEsc, 0}},
                    LineCase{"3 up enter", true, {3, scriptKeyUp, scanEnter, 0}},
                    LineCase{"  7\tdown   UP  ", true, {7, scriptKeyDown, scanUp, 0}},
                    LineCase{"1 down Down", true, {1, scriptKeyDown, scanDown, 0}},
                    LineCase{"1 down Left", true, {1, scriptKeyDown, scanLeft, 0}},
                    LineCase{"1 down Right", true, {1, scriptKeyDown, scanRight, 0}},
                    LineCase{"1 down a", true, {1, scriptKeyDown, scanA, 0}},
                    LineCase{"1 down Z", true, {1, scriptKeyDown, scanZ, 0}},
                    LineCase{"1 down N", true, {1, scriptKeyDown, scanN, 0}},
                    LineCase{"1 down M", true, {1, scriptKeyDown, scanM, 0}},
                    LineCase{"1 down D", true, {1, scriptKeyDown, scanD, 0}},
                    LineCase{"1 down C", true, {1, scriptKeyDown, scanC, 0}},
                    LineCase{"2 down 57", true, {2, scriptKeyDown, 57, 0}},
                    LineCase{"2 down 255", true, {2, scriptKeyDown, 255, 0}},
                    LineCase{"4 mouse -12 30 # steer", true, {4, scriptMouse, -12, 30}},
                    LineCase{"5 activate 0", true, {5, scriptActivate, 0, 0}},
                    LineCase{"5 activate 1\r", true, {5, scriptActivate, 1, 0}},
                    LineCase{"9 close", true, {9, scriptClose, 0, 0}},
                    LineCase{"2147483647 close", true, {2147483647, scriptClose, 0, 0}},
                    LineCase{"-1 down Esc", false, {}}, LineCase{"2147483648 close", false, {}},
                    LineCase{"x down Esc", false, {}}, LineCase{"1 press Esc", false, {}},
                    LineCase{"1 down", false, {}}, LineCase{"1 down Esc Enter", false, {}},
                    LineCase{"1 down 256", false, {}}, LineCase{"1 down F1", false, {}},
                    LineCase{"1 down 12x", false, {}}, LineCase{"1 mouse 5", false, {}},
                    LineCase{"1 mouse 5 y", false, {}}, LineCase{"1 activate 2", false, {}},
                    LineCase{"1 close now", false, {}}, LineCase{"1", false, {}},
                    LineCase{"1 down Esc a b c d e", false, {}}));

TEST(Script, CommentsAndBlankLinesAreSkippedSilently)
{
    // The length passed below is sizeof text - 1, which leaves out the literal's closing NUL; a
    // NUL inside a line would make that line faulty.
    const char text[] = "\n   \n# only a comment\n\t# indented comment\n0 close # trailing\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadScriptFromMemory(text, sizeof text - 1, "s"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A bad line costs only itself: the lines around it still run.
TEST(Script, BadLineIsSkippedAndTheRestKept)
{
    const char text[] = "0 down Esc\n0 jump\n1 up Esc\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadScriptFromMemory(text, sizeof text - 1, "s"), 2);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("s:2:"), std::string::npos) << message;
}

TEST(Script, EventsComeOutByPassInFileOrderWhateverTheLineOrder)
{
    const char text[] = "5 down A\n2 down Z\n5 up A\n2 up Z\n0 close\n5 mouse 1 1\n";
    ASSERT_EQ(LoadScriptFromMemory(text, sizeof text - 1, "s"), 6);
    ScriptEvent events[8];
    ASSERT_EQ(ScriptEventsForPass(5, events, 8), 3);
    EXPECT_EQ(events[0].kind, scriptKeyDown);
    EXPECT_EQ(events[1].kind, scriptKeyUp);
    EXPECT_EQ(events[2].kind, scriptMouse);
    ASSERT_EQ(ScriptEventsForPass(2, events, 8), 2);
    EXPECT_EQ(events[0].a, scanZ);
    EXPECT_EQ(events[0].kind, scriptKeyDown);
    EXPECT_EQ(ScriptEventsForPass(1, events, 8), 0);
    EXPECT_EQ(ScriptEventsForPass(6, events, 8), 0);
    // Three events are waiting but there is room for two, so the count returned is what was
    // stored, not what exists.
    EXPECT_EQ(ScriptEventsForPass(5, events, 2), 2);   // capacity respected
    // Starts at -1 to show that a pass without events sets the count to 0 besides returning null.
    int count = -1;
    EXPECT_EQ(ScriptPassEvents(3, &count), nullptr);
    EXPECT_EQ(count, 0);
    ASSERT_NE(ScriptPassEvents(0, &count), nullptr);
    EXPECT_EQ(count, 1);
}

// A recording of a long race is held whole: nothing is dropped at any size.
TEST(Script, LongRecordingIsHeldWhole)
{
    // Two events per pass make 200,000; the seed and autopilot lines in front describe the run and
    // are not counted as events.
    constexpr int passes = 100000;
    std::string text = "seed 7\nautopilot 0\n";
    for (int i = 0; i < passes; ++i)
        text += std::to_string(i) + " mouse 1 -1\n" + std::to_string(i) + " down Up\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadScriptFromMemory(text.data(), static_cast<int>(text.size()), "long"), 2 * passes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ScriptEvent last[2];
    // The last pass is the one a fixed limit would lose first. Its mouse event was written before
    // its key event and must stay in front.
    ASSERT_EQ(ScriptEventsForPass(passes - 1, last, 2), 2);
    EXPECT_EQ(last[0].kind, scriptMouse);
    EXPECT_EQ(last[1].a, scanUp);
}

struct RunLinesCase {
    const char* text;
    int32_t hasSeed;
    // Compared when hasSeed is 1; otherwise the caller's own value must survive.
    uint32_t seed;
    // 0 or 1 as the line says, -1 when no valid autopilot line was read.
    int32_t autopilot;
    const char* fault;   // the start of the message about line 2, or null for none
};

void PrintTo(const RunLinesCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ScriptRunLines : public testing::TestWithParam<RunLinesCase> {};

// The seed and autopilot lines of a recording, wherever they stand; faulty ones are reported
// like any bad line and leave the run as if they were absent.
TEST_P(ScriptRunLines, DescribeTheRun)
{
    const RunLinesCase& c = GetParam();
    testing::internal::CaptureStderr();
    // The text of each case holds exactly one event line, so the count is 1 even when a seed or
    // autopilot line is refused.
    EXPECT_EQ(LoadScriptFromMemory(c.text, static_cast<int>(std::strlen(c.text)), "rec"), 1);
    std::string message = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the given words.
    if (c.fault == nullptr) EXPECT_EQ(message, "");
    else EXPECT_EQ(message.rfind(std::string("rec:2: ") + c.fault, 0), 0u) << message;
    // An arbitrary starting value: without a seed, ScriptSeed must return 0 and leave the variable
    // alone.
    uint32_t seed = 12345;
    EXPECT_EQ(ScriptSeed(&seed), c.hasSeed);
    EXPECT_EQ(seed, c.hasSeed ? c.seed : 12345u);
    EXPECT_EQ(ScriptAutopilot(), c.autopilot);
}

// Of two seed or autopilot lines the first stands and the second is reported. Seed 0 is a real
// seed, distinct from having none, which is why ScriptSeed answers through its return value. The
// largest seed is 4294967295; one more is refused, as is a negative one.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptRunLines,
    testing::Values(RunLinesCase{"seed 42\nautopilot 1\n0 down Enter\n", 1, 42, 1, nullptr},
                    RunLinesCase{"0 down Enter\nSEED 4294967295 # last\nAutopilot 0\n", 1,
                                 4294967295u, 0, nullptr},
                    RunLinesCase{"0 down Enter\n", 0, 0, -1, nullptr},
                    RunLinesCase{"seed 0\nseed 5\n0 close\n", 1, 0, -1, "a second seed"},
                    RunLinesCase{"autopilot 1\nautopilot 0\n0 close\n", 0, 0, 1,
                                 "a second autopilot"},
                    RunLinesCase{"0 close\nseed 4294967296\n", 0, 0, -1, "seed takes"},
                    RunLinesCase{"0 close\nseed -1\n", 0, 0, -1, "seed takes"},
                    RunLinesCase{"0 close\nseed\n", 0, 0, -1, "seed takes"},
                    RunLinesCase{"0 close\nautopilot 2\n", 0, 0, -1, "autopilot takes"},
                    RunLinesCase{"0 close\nautopilot 1 0\n", 0, 0, -1, "autopilot takes"}));

// The two lines load as zero events yet still set the run's seed and autopilot, so an event count
// of 0 does not mean there is nothing to clear.
TEST(Script, ClearingForgetsTheRun)
{
    const char text[] = "seed 9\nautopilot 1\n";
    EXPECT_EQ(LoadScriptFromMemory(text, sizeof text - 1, "s"), 0);
    ClearScript();
    uint32_t seed = 0;
    EXPECT_EQ(ScriptSeed(&seed), 0);
    EXPECT_EQ(ScriptAutopilot(), -1);
}

// Both faults cost just their own line: the long first line and the third with a NUL inside are
// reported by number, and the second still loads.
TEST(Script, OverlongAndNulLinesAreSkipped)
{
    // The padding alone is as long as the limit, so together with the command the line is over it.
    // Trailing blanks therefore count towards the length.
    std::string text = "0 down Esc " + std::string(maxScriptLineLength, ' ') + "\n1 down Enter\n";
    // The explicit length of 11 takes in the NUL and what follows; without it the string would end
    // at the A.
    text += std::string("2 down A\0B\n", 11);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadScriptFromMemory(text.data(), static_cast<int>(text.size()), "s"), 1);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("s:1:"), std::string::npos) << message;
    EXPECT_NE(message.find("s:3:"), std::string::npos) << message;
}

TEST(Script, LastLineWithoutNewlineCounts)
{
    const char text[] = "0 down Esc\n1 close";
    EXPECT_EQ(LoadScriptFromMemory(text, sizeof text - 1, "s"), 2);
}

// Follows one file through both ways of loading: directly by path, then through the environment
// variable, with the file unchanged, altered twice and finally removed. The steps build on each
// other's state, so their order matters.
TEST(Script, FilesAndTheSetting)
{
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("velmora-script-" + std::to_string(::getpid()));
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("0 down Enter\n1 up Enter\n", f);
    std::fclose(f);

    EXPECT_EQ(LoadScript(path.c_str()), 2);
    ::setenv("VELMORA_INPUT", path.c_str(), 1);
    // Empties the table, so the two events found next must come from the setting and not from the
    // direct load.
    ClearScript();
    EXPECT_EQ(LoadScriptFromSetting(), 2);
    EXPECT_EQ(ScriptEventCount(), 2);
    // Asked again for the same unchanged file (start-up, then the main loop), the loaded table
    // stands and a fault in it is told once; a changed file is read anew.
    f = std::fopen(path.c_str(), "a");
    ASSERT_NE(f, nullptr);
    std::fputs("2 jump\n", f);
    std::fclose(f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadScriptFromSetting(), 2);
    EXPECT_EQ(LoadScriptFromSetting(), 2);
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(":3:"), std::string::npos) << told;
    // First and last occurrence at the same place means the report appears exactly once.
    EXPECT_EQ(told.find(":3:"), told.rfind(":3:")) << told;
    f = std::fopen(path.c_str(), "a");
    ASSERT_NE(f, nullptr);
    std::fputs("2 close\n", f);
    std::fclose(f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadScriptFromSetting(), 3);
    testing::internal::GetCapturedStderr();
    ::unsetenv("VELMORA_INPUT");
    EXPECT_EQ(LoadScriptFromSetting(), 0);
    EXPECT_EQ(ScriptEventCount(), 3);   // unset leaves a loaded script alone
    std::filesystem::remove(path);

    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadScript(path.c_str()), -1);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    // A failed LoadScript also drops the three events loaded before, unlike the unset variable
    // above, which keeps them.
    EXPECT_EQ(ScriptEventCount(), 0);
}

// Only a regular file is a script: a FIFO (with no writer, or one whose writer has gone) and a
// device are refused at once rather than waited on or read without end, and through the setting
// a script that could not be loaded is told once, however often it is asked for.
TEST(Script, OnlyARegularFileIsReadAndAFailureIsToldOnce)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("velmora-script-kinds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "script.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = (folder / "missing.input").string();
    struct Case {
        std::string path;
        const char* reason;
    };
    // The path that does not exist gets a different reason from the ones that exist but are not
    // regular files, so the message tells a typing mistake from a wrong kind of file.
    const Case cases[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {folder.string(), "not a regular file"},
        {missing, "cannot open file"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadScript(c.path.c_str()), -1) << c.path;
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("input script " + c.path + ": " + c.reason), std::string::npos) << told;

        ::setenv("VELMORA_INPUT", c.path.c_str(), 1);
        // Removes what the direct load left behind, so the setting's own first failure must be
        // told even though the same path was just refused.
        ClearScript();
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadScriptFromSetting(), -1) << c.path;   // start-up
        EXPECT_EQ(LoadScriptFromSetting(), -1) << c.path;   // the main loop
        const std::string once = testing::internal::GetCapturedStderr();
        EXPECT_NE(once.find(c.reason), std::string::npos) << once;
        // Two calls and a single report: the failure itself has to be remembered, while the return
        // value stays -1 both times.
        EXPECT_EQ(once.find(c.reason), once.rfind(c.reason)) << "told twice: " << once;
    }
    ::unsetenv("VELMORA_INPUT");
    ClearScript();
    std::filesystem::remove_all(folder);
}

}   // namespace
