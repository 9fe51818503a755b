// SPDX-License-Identifier: MIT
// Command-line options: which DriverOptions fields each argument list clears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Recording.h"
#include "app/Startup.h"

namespace {

// The baseline each case starts from. The first eight fields are 1, so a field an option clears
// shows up as 0; the closing 0, 0 and 15 are expected back unchanged in each case of the table.
const DriverOptions startValues = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 15};

// Runs ParseOptions as a program start would and returns a copy of the outcome. driverOptions is
// global and ParseOptions changes it in place, so it is put back to the baseline first; otherwise
// fields cleared by one case would still be 0 in the next.
DriverOptions Parse(std::vector<const char*> arguments)
{
    driverOptions = startValues;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("velmora"));
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    // The array ends in a null as main's argv does, but the count leaves it out: one argument
    // gives three entries here and a count of 2.
    argv.push_back(nullptr);
    ParseOptions(static_cast<int>(argv.size()) - 1, argv.data());
    return driverOptions;
}

// The arguments leave out the program name, which Parse adds as entry 0. The name also becomes
// part of the test's name, so it must be unique and hold only letters and digits.
struct OptionCase {
    const char* name;
    std::vector<const char*> arguments;
    DriverOptions expected;
};

// ctest lists a case by its name, not as a dump of its bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OptionTable : public testing::TestWithParam<OptionCase> {};

TEST_P(OptionTable, ClearsExactlyTheNamedFields)
{
    const OptionCase& c = GetParam();
    DriverOptions got = Parse(c.arguments);
    // The options are read as a row of int32_t starting at allowWinDirect. This relies on that
    // field coming first and on all eleven having the same type; a field added to DriverOptions
    // needs the loop's 11 and each expected list extended, or it goes uncompared.
    const int32_t* g = &got.allowWinDirect;
    const int32_t* e = &c.expected.allowWinDirect;
    for (int field = 0; field < 11; ++field) EXPECT_EQ(g[field], e[field]) << "field " << field + 1;
}

// The near misses differ from a real option by an extra letter, a prefix, a missing letter, a
// missing dash or an inner space, so they show that the whole argument must match, while the
// capitals cases show that letter case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Arguments, OptionTable,
    testing::Values(
        OptionCase{"none", {}, startValues},
        OptionCase{"nowindirect", {"-nowindirect"}, {0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 15}},
        OptionCase{"nodirectdraw", {"-nodirectdraw"}, {1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 15}},
        OptionCase{"novga", {"-novga"}, {1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 15}},
        OptionCase{"novgax", {"-novgax"}, {1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 15}},
        OptionCase{"novbe", {"-novbe"}, {1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 15}},
        // Field 6 is the linear frame buffer, field 7 the accelerated drivers.
        OptionCase{"nolinear", {"-nolinear"}, {1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 15}},
        OptionCase{"novbeaf", {"-novbeaf"}, {1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 15}},
        OptionCase{"capitals", {"-NOVGA"}, {1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 15}},
        OptionCase{"mixedCase", {"-NoVbeAf", "-noDirectDraw"}, {1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 15}},
        OptionCase{"repeated", {"-novga", "-NOVGA", "-novga"}, {1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 15}},
        OptionCase{"nearMisses",
                   {"-novga2", "x-novga", "-novg", "novga", "-no vga", "-h", "42", ""},
                   startValues},
        OptionCase{"allSeven",
                   {"-nowindirect", "-nodirectdraw", "-novga", "-novgax", "-novbe", "-novbeaf",
                    "-nolinear"},
                   {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 15}}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

TEST(ParseOptions, SkipsTheProgramPathAndStopsAtTheCount)
{
    driverOptions = startValues;
    char* argv[] = {const_cast<char*>("-novga"), const_cast<char*>("-novbe"),
                    const_cast<char*>("-nolinear"), nullptr};
    // A count of 2 covers entries 0 and 1, so only -novbe may take effect. -nolinear stands before
    // the null, so a parser that ran on to the null instead of obeying the count would clear
    // allowLinear and fail here.
    ParseOptions(2, argv);
    EXPECT_EQ(driverOptions.allowVga, 1);   // entry 0 is the program, never an option
    EXPECT_EQ(driverOptions.allowVbe, 0);
    EXPECT_EQ(driverOptions.allowLinear, 1);   // past the count
}

// The expected values are help, version, printConfig and windowed, in that order. The last is 1
// after --window, 0 after --fullscreen and noWindowChoice when neither is given.
struct LongCase {
    const char* name;
    std::vector<const char*> arguments;
    LongOptions expected;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// LongCase.
void PrintTo(const LongCase& c, std::ostream* os) { *os << c.name; }

class LongOptionTable : public testing::TestWithParam<LongCase> {};

// The long options are compared exactly and leave the designed options alone; the last of
// --window and --fullscreen wins.
TEST_P(LongOptionTable, ReadsExactlyTheLongOptions)
{
    const LongCase& c = GetParam();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("velmora"));
    for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    LongOptions got = ReadLongOptions(static_cast<int>(argv.size()) - 1, argv.data());
    EXPECT_EQ(got.help, c.expected.help);
    EXPECT_EQ(got.version, c.expected.version);
    EXPECT_EQ(got.printConfig, c.expected.printConfig);
    EXPECT_EQ(got.windowed, c.expected.windowed);
}

// --HELP among the near misses shows that case counts here, unlike for the single-dash options,
// and --help=1 that no value may be attached.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LongOptionTable,
    testing::Values(LongCase{"none", {}, {0, 0, 0, noWindowChoice}},
                    LongCase{"help", {"--help"}, {1, 0, 0, noWindowChoice}},
                    LongCase{"version", {"-novbe", "--version"}, {0, 1, 0, noWindowChoice}},
                    LongCase{"printConfig", {"--print-config"}, {0, 0, 1, noWindowChoice}},
                    LongCase{"window", {"--window"}, {0, 0, 0, 1}},
                    LongCase{"lastWins", {"--window", "--fullscreen"}, {0, 0, 0, 0}},
                    LongCase{
                        "lastWinsTheOtherWay", {"--fullscreen", "x", "--window"}, {0, 0, 0, 1}},
                    LongCase{"nearMisses",
                             {"--HELP", "-help", "-h", "--help=1", "--windowed", "-window", "help"},
                             {0, 0, 0, noWindowChoice}}),
    [](const testing::TestParamInfo<LongCase>& info) { return info.param.name; });

// The vector holds only pointers to the callers' strings, and callers pass its size less one as
// the count, to leave out the closing null. It must stay alive while argv.data() is in use.
std::vector<char*> Arguments(const std::vector<const char*>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("velmora"));
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    return argv;
}

// An argument that begins with '-' and is none of the game's options is named on standard
// error, one line each, pointing to --help; the game's own options, file names and words are
// not. The game still ignores them.
TEST(UnknownOptions, AreNamedOnceEachWithTheWayToHelp)
{
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        // The arguments expected to be reported; their number is both the expected return value
        // and the expected count of lines.
        std::vector<const char*> named;
    };
    const Case cases[] = {
        {"designed",
         {"-NOVGA", "-novbeaf", "--window", "--fullscreen", "--record", "r.rec", "--record=x",
          "plain", "7"},
         {}},
        {"misspelt", {"--verison", "-h", "--window=1"}, {"--verison", "-h", "--window=1"}},
        {"a lone dash", {"-"}, {"-"}},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv = Arguments(c.arguments);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReportUnknownOptions(static_cast<int>(argv.size()) - 1, argv.data()),
                  static_cast<int>(c.named.size()))
            << c.name;
        const std::string told = testing::internal::GetCapturedStderr();
        size_t lines = 0;
        // Lines are counted by their newlines, so the last message must end in one too.
        for (char ch : told) lines += ch == '\n' ? 1 : 0;
        EXPECT_EQ(lines, c.named.size()) << c.name << ": " << told;
        for (const char* named : c.named) {
            EXPECT_NE(told.find(std::string("unknown option ") + named + " ignored"),
                      std::string::npos)
                << told;
        }
        // None of the named arguments contains --help itself, so finding it proves the hint was
        // written and not merely an argument echoed.
        if (!c.named.empty()) {
            EXPECT_NE(told.find("--help"), std::string::npos) << told;
        }
    }
}

// The recording's file: --record FILE or --record=FILE within the arguments read; without a
// file name the option is told and records nothing (not even what VELMORA_RECORD names).
TEST(RecordOption, NamesItsFileOrIsTold)
{
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        const char* path;   // null: no recording
        bool told;
    };
    // With the program as entry 0, 17 fillers put --record at entry 18, the last one read, and its
    // file at entry 19, so the name counts as missing. One filler more puts --record itself at 19,
    // where it goes unseen and the environment decides.
    std::vector<const char*> past(17, "x");   // --record as the 18th argument, its file the 19th
    past.push_back("--record");
    past.push_back("late.rec");
    std::vector<const char*> beyond(18, "x");   // --record past the 18th argument
    beyond.push_back("--record");
    beyond.push_back("ignored.rec");
    const Case cases[] = {
        {"separate", {"--record", "race.rec"}, "race.rec", false},
        {"joined", {"--record=race.rec"}, "race.rec", false},
        {"last argument", {"--window", "--record"}, nullptr, true},
        {"empty", {"--record="}, nullptr, true},
        {"followed by an option", {"--record", "--window"}, nullptr, true},
        {"name past the arguments read", past, nullptr, true},
        {"past the arguments read", beyond, "from-environment.rec", false},
        {"none", {"--window"}, "from-environment.rec", false},
    };
    // Set for all the cases, so a null path shows that an incomplete --record also overrides the
    // environment, and a given file name shows that it takes precedence.
    setenv("VELMORA_RECORD", "from-environment.rec", 1);
    for (const Case& c : cases) {
        std::vector<char*> argv = Arguments(c.arguments);
        testing::internal::CaptureStderr();
        const char* path = RecordingPath(static_cast<int>(argv.size()) - 1, argv.data());
        const std::string told = testing::internal::GetCapturedStderr();
        if (c.path == nullptr) {
            EXPECT_EQ(path, nullptr) << c.name;
        } else {
            EXPECT_STREQ(path, c.path) << c.name;
        }
        // Checked both ways: the message must also be absent where a file was named or the option
        // was not read.
        EXPECT_EQ(told.find("--record needs a file name") != std::string::npos, c.told)
            << c.name << ": " << told;
    }
    // The environment belongs to the whole process, so a value left behind would reach later
    // tests.
    unsetenv("VELMORA_RECORD");
}

}   // namespace
