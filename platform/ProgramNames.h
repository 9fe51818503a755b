// Where a program the game starts by its built-in name ("MOVIE.EXE") is looked for.
#pragma once

#include "platform/FileNames.h"

constexpr int maxProgramCandidates = 2;

// Fills candidates with the paths to try, in order: the name as given ("./MOVIE.EXE"), then
// the name in lower case without its ".exe" ending ("./movie"), when that differs. Paths are
// relative to the working directory. Returns the count (0 if the name is not a plain relative
// game file name, see MapFileName).
int ProgramCandidates(const char* name, char candidates[maxProgramCandidates][maxGamePathLength]);
