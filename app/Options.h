// The command-line options: which display back-ends the game allows.
#pragma once

#include "platform/Platform.h"

extern DriverOptions driverOptions;

constexpr int maxArguments = 19;   // the program's path and 18 arguments

// Clears the DriverOptions field of each recognised option in argv[1 .. argc); case is ignored,
// other arguments are ignored silently.
void ParseOptions(int argc, char** argv);
