// SPDX-License-Identifier: MIT
// The recording platform's sound and program start: logged, and back at once; its quiet end.
#include <cstdio>
#include <cstdlib>

#include "platform/recording/RecordingState.h"

namespace {

// What StartProgram answers; set by tests (0: the program is not there).
int programResult = 0;

}   // namespace

void ResetRecordedServices() { programResult = 0; }

void SetRecordedProgramResult(int result) { programResult = result; }

int PlayWave(const char* fileName, uint32_t flags)
{
    RecordCall(recordedPlayWave, fileName, static_cast<int32_t>(flags),
               fileName == nullptr ? 1 : 0);
    return 1;
}

void PauseSound(int paused) { RecordCall(recordedPauseSound, nullptr, paused != 0 ? 1 : 0); }

int StartProgram(const char* name, int showCommand)
{
    RecordCall(recordedStartProgram, name, showCommand, programResult);
    return programResult;
}

// As the game's: no box here either, the text on standard output.
[[noreturn]] void QuietFatalError(const char* text)
{
    std::printf("%s\n", text != nullptr ? text : "");
    std::fflush(stdout);
    std::exit(1);
}
