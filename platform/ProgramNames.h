// SPDX-License-Identifier: MIT
// Where a program the game starts by its built-in name ("MOVIE.EXE") is looked for.
#pragma once

#include "platform/FileNames.h"

constexpr int maxProgramCandidates = 3;

// Fills candidates with the paths to try, in order: the name as given in the working directory
// ("./MOVIE.EXE"), then the name in lower case without its ".exe" ending ("./movie") when that
// differs, then that lower-case name in installFolder, the install's folder of helper programs
// ("/usr/libexec/velmora/movie"), when installFolder is neither null nor empty and the path
// fits. Returns the count (0 if the name is not a plain relative game file name, see
// MapFileName).
int ProgramCandidates(const char* name, const char* installFolder,
                      char candidates[maxProgramCandidates][maxGamePathLength]);
