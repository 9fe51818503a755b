// SPDX-License-Identifier: MIT
// Command-line options: the seven driver switches, compared without regard to case, and the
// long options of a Linux program (--help, --window, ...), compared exactly.
#include "app/Options.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

// Every driver family allowed except OpenGL; every colour depth allowed. ParseOptions clears
// fields; nothing sets them again.
DriverOptions driverOptions = {
    1,    // allowWinDirect
    1,    // allowDirectDraw
    1,    // allowVga
    1,    // allowVgaX
    1,    // allowVbe
    1,    // allowLinear
    1,    // allowVbeAf
    1,    // allowFullScreenDib
    0,    // allowOpenGl
    0,    // reserved
    15,   // depthMask: 8, 15/16, 24 and 32 bits
};

namespace {

struct OptionSwitch {
    const char* text;
    int32_t DriverOptions::*field;
};

// The long options that only switch something on, by their field in LongOptions.
struct LongSwitch {
    const char* text;
    int32_t LongOptions::*field;
    int32_t value;
};

const LongSwitch longSwitches[] = {
    {"--help", &LongOptions::help, 1},
    {"--version", &LongOptions::version, 1},
    {"--print-config", &LongOptions::printConfig, 1},
    {"--window", &LongOptions::windowed, 1},
    {"--fullscreen", &LongOptions::windowed, 0},
};

const OptionSwitch optionSwitches[] = {
    {"-nowindirect", &DriverOptions::allowWinDirect},
    {"-nodirectdraw", &DriverOptions::allowDirectDraw},
    {"-novga", &DriverOptions::allowVga},
    {"-novgax", &DriverOptions::allowVgaX},
    {"-novbe", &DriverOptions::allowVbe},
    {"-novbeaf", &DriverOptions::allowVbeAf},
    {"-nolinear", &DriverOptions::allowLinear},
};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whole-string comparison; only ASCII letters fold, so other bytes must match exactly.
bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
    }
    return *a == *b;
}

// "--record" alone or "--record=FILE"; its file name follows a lone one (app/Recording.cpp).
bool IsRecordOption(const char* argument)
{
    return std::strcmp(argument, "--record") == 0 || std::strncmp(argument, "--record=", 9) == 0;
}

bool IsDesignedOption(const char* argument)
{
    for (const OptionSwitch& option : optionSwitches) {
        if (SameIgnoringCase(argument, option.text)) return true;
    }
    for (const LongSwitch& option : longSwitches) {
        if (std::strcmp(argument, option.text) == 0) return true;
    }
    return IsRecordOption(argument);
}

}   // namespace

// Looks at argv[1 .. argc) in order; a null entry ends the list early (argv[argc] is null by
// the C contract, so a short list from a caller is read safely). Unknown arguments are ignored.
void ParseOptions(int argc, char** argv)
{
    if (argv == nullptr) return;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        for (const OptionSwitch& option : optionSwitches) {
            if (SameIgnoringCase(argv[i], option.text)) driverOptions.*option.field = 0;
        }
    }
}

int ReportUnknownOptions(int argc, char** argv)
{
    int unknown = 0;
    if (argv == nullptr) return 0;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (argv[i][0] != '-' || IsDesignedOption(argv[i])) continue;
        std::fprintf(stderr, "velmora: unknown option %s ignored; velmora --help lists them\n",
                     argv[i]);
        ++unknown;
    }
    return unknown;
}

// The same arguments as ParseOptions; a later --window or --fullscreen wins over an earlier.
LongOptions ReadLongOptions(int argc, char** argv)
{
    LongOptions options = {0, 0, 0, noWindowChoice};
    if (argv == nullptr) return options;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        for (const LongSwitch& option : longSwitches) {
            if (std::strcmp(argv[i], option.text) == 0) options.*option.field = option.value;
        }
    }
    return options;
}
