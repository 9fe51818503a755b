// SPDX-License-Identifier: MIT
// The install's folders beside the data folder, found by EnterDataFolder (Platform.h).
#pragma once

// The folder of the install's helper programs (the movie program), from the program's own
// folder: "<program folder>/../libexec/velmora" in the default layout. Empty before
// EnterDataFolder has run, or when the program's folder is unknown.
const char* InstallProgramFolder();
