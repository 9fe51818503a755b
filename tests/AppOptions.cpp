// SPDX-License-Identifier: MIT
// Command-line options: which DriverOptions fields each argument list clears.
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "app/Options.h"

namespace {

const DriverOptions startValues = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 15};

DriverOptions Parse(std::vector<const char*> arguments)
{
    driverOptions = startValues;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("velmora"));
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    ParseOptions(static_cast<int>(argv.size()) - 1, argv.data());
    return driverOptions;
}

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
    const int32_t* g = &got.allowWinDirect;
    const int32_t* e = &c.expected.allowWinDirect;
    for (int field = 0; field < 11; ++field) EXPECT_EQ(g[field], e[field]) << "field " << field + 1;
}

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
    ParseOptions(2, argv);
    EXPECT_EQ(driverOptions.allowVga, 1);   // entry 0 is the program, never an option
    EXPECT_EQ(driverOptions.allowVbe, 0);
    EXPECT_EQ(driverOptions.allowLinear, 1);   // past the count
}

struct LongCase {
    const char* name;
    std::vector<const char*> arguments;
    LongOptions expected;
};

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

}   // namespace
