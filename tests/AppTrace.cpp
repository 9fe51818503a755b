// SPDX-License-Identifier: MIT
// The run trace: the line of one pass, its limits, and that each line reaches the file at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "app/Trace.h"
#include "sim/Opponents.h"
#include "sim/Player.h"

namespace {

// Exercises the trace on fixed global game state: SetUp fills the screen variables, player and
// opponents, FormatTraceLine turns them into one line of JSON, and TracePassEnd writes such a line
// to the file opened by OpenTrace. The formatter reads the globals at the moment of the call, so a
// test changes a global first and formats afterwards. TearDown closes the trace and resets the
// player, the opponents and part of the screen state for later tests.
class Trace : public testing::Test {
protected:
    void SetUp() override
    {
        screenState = screenRace;
        menuIndex = 0;
        levelNumber = 3;
        movieActive = 0;
        screenBits = 8;
        player = PlayerState{};
        player.vehicle = 2;
        player.segment = 5;
        player.originSegment = 4;
        player.position = Vec3{1.5, -10, 320.25};
        player.speed = 12.5;
        player.health = 87.75;
        // Each opponent gets values that differ by index, so a swapped or repeated entry shows in
        // the line: opponent 5 has segment 15, place 5 and health 95.
        for (int i = 0; i < opponentTotal; ++i) {
            opponents[i] = Opponent{};
            opponents[i].segment = 10 + i;
            opponents[i].place = i;
            opponents[i].health = 100.0f - i;
        }
    }

    void TearDown() override
    {
        // This also runs after tests that opened no trace or closed it themselves, so CloseTrace
        // has to accept being called with nothing open.
        CloseTrace();
        player = PlayerState{};
        for (Opponent& opponent : opponents) opponent = Opponent{};
        screenState = screenStartup;
        levelNumber = 1;
    }

    static std::string Line(int pass)
    {
        char line[2048];
        int length = FormatTraceLine(pass, line, sizeof line);
        return std::string(line, length > 0 ? length : 0);
    }
};

const char* const expectedLine =
    "{\"pass\":17,\"state\":10,\"menuIndex\":0,\"levelNumber\":3,\"movieActive\":0,\"screenBits\":"
    "8,"
    "\"vehicle\":2,\"segment\":5,\"originSegment\":4,\"x\":1.5,\"y\":-10,\"z\":320.25,\"speed\":12."
    "5,"
    "\"health\":87.75,\"opponents\":[{\"segment\":10,\"place\":0,\"health\":100},"
    "{\"segment\":11,\"place\":1,\"health\":99},{\"segment\":12,\"place\":2,\"health\":98},"
    "{\"segment\":13,\"place\":3,\"health\":97},{\"segment\":14,\"place\":4,\"health\":96},"
    "{\"segment\":15,\"place\":5,\"health\":95}],\"draws\":0}\n";

TEST_F(Trace, LineHoldsTheScreenThePlayerAndSixOpponents) { EXPECT_EQ(Line(17), expectedLine); }

// The numbers are written exactly, so two runs can be compared value by value.
TEST_F(Trace, NumbersRoundTripAndNonFiniteOnesAreNull)
{
    // 0.1 has no exact binary form and needs 17 significant digits to read back as the same
    // double. JSON has no notation for NaN or infinity, hence null.
    player.position.x = 0.1;
    player.speed = std::nan("");
    player.health = -INFINITY;
    std::string line = Line(0);
    EXPECT_NE(line.find("\"x\":0.10000000000000001,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"speed\":null,\"health\":null,"), std::string::npos) << line;
}

TEST_F(Trace, ALineThatDoesNotFitIsNotWrittenAtAll)
{
    // The length counts the newline but not the terminating zero, so a buffer of exactly this size
    // is one byte short and full + 1 is the smallest that works.
    const int full = static_cast<int>(std::string(expectedLine).size());
    for (int size : {1, 40, 200, full}) {
        // The filler 'x' makes sure that a zero in the first byte was put there by the call.
        std::string buffer(size, 'x');
        EXPECT_EQ(FormatTraceLine(17, buffer.data(), size), 0) << size;
        EXPECT_EQ(buffer[0], '\0') << size;
    }
    std::string buffer(full + 1, 'x');
    EXPECT_EQ(FormatTraceLine(17, buffer.data(), full + 1), full);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each line is flushed as it is written: a run that crashes later keeps its finished passes.
TEST_F(Trace, EveryPassIsInTheFileBeforeTheNextBegins)
{
    std::string path = testing::TempDir() + "app_trace_" + std::to_string(getpid()) + ".jsonl";
    ASSERT_EQ(OpenTrace(path.c_str()), 1);
    TracePassEnd(0);
    // No global changes between the write and this call, so formatting pass 0 again must give the
    // same text as the file holds.
    std::string first = Line(0);
    EXPECT_EQ(ReadFile(path), first);
    screenState = screenMainMenu;
    TracePassEnd(1);
    EXPECT_EQ(ReadFile(path), first + Line(1));
    CloseTrace();
    std::remove(path.c_str());
}

TEST_F(Trace, AnUnwritableFileMeansNoTraceAndNoCrash)
{
    EXPECT_EQ(OpenTrace("/nonexistent-folder/trace.jsonl"), 0);
    EXPECT_EQ(OpenTrace(""), 0);
    EXPECT_EQ(OpenTrace(nullptr), 0);
    // After three failed opens there is no file to write to, and the pass end must simply return.
    TracePassEnd(3);
}

}   // namespace
