// SPDX-License-Identifier: MIT
// The command-line options: which display back-ends the game allows.
#pragma once

#include "platform/Platform.h"

extern DriverOptions driverOptions;

constexpr int maxArguments = 19;   // the program's path and 18 arguments

// Clears the DriverOptions field of each recognised option in argv[1 .. argc); case is ignored,
// other arguments are ignored silently.
void ParseOptions(int argc, char** argv);

// The long options, beside the designed ones: --help, --version and --print-config answer and
// end the program before anything starts; --window and --fullscreen win over the settings file.
constexpr int32_t noWindowChoice = -1;
struct LongOptions {
    int32_t help;
    int32_t version;
    int32_t printConfig;
    int32_t windowed;   // 1 --window, 0 --fullscreen, noWindowChoice for neither
};
// Reads the long options in argv[1 .. argc), compared exactly; other arguments are left alone.
LongOptions ReadLongOptions(int argc, char** argv);

// Writes one line on standard error for each argument in argv[1 .. argc) that begins with '-'
// and is none of the game's options (the driver switches, the long options, --record), pointing
// to --help; the game still starts and ignores it. Returns how many there were.
int ReportUnknownOptions(int argc, char** argv);
