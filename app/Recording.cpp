// SPDX-License-Identifier: MIT
// Where the run's input recording goes, and its start.
#include "app/Recording.h"

#include <cstdio>
#include <cstring>

#include "app/Autopilot.h"
#include "app/ContentStartup.h"
#include "app/Options.h"
#include "platform/InputRecorder.h"
#include "platform/Platform.h"

namespace {

// Picks the file for the input recording and opens it. The first --record in the arguments
// decides, even when its name is missing; VELMORA_RECORD is asked only when no such option is
// found. A name from the command line points into argv and is not copied here.
constexpr const char* recordOption = "--record";
constexpr size_t recordOptionLength = 8;

void ReportMissingName()
{
    std::fprintf(stderr, "velmora: --record needs a file name (--record FILE); not recording\n");
}

}   // namespace

const char* RecordingPath(int argc, char** argv)
{
    // Index 18 is the last one read: a --record there has no name, even if argv[19] holds one.
    if (argc > maxArguments) argc = maxArguments;
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        const char* argument = argv[i];
        if (std::strncmp(argument, recordOption, recordOptionLength) != 0) continue;
        if (argument[recordOptionLength] == '=') {
            const char* name = argument + recordOptionLength + 1;
            if (name[0] != '\0') return name;
            ReportMissingName();
            return nullptr;
        }
        // The prefix match also lets --recording through; its ninth character is 'i', so it is
        // skipped here.
        if (argument[recordOptionLength] != '\0') continue;
        // An option after --record is not its file name: "./-name" names such a file.
        if (i + 1 < argc && argv[i + 1] != nullptr && argv[i + 1][0] != '-' &&
            argv[i + 1][0] != '\0')
            return argv[i + 1];
        ReportMissingName();
        return nullptr;
    }
    return RunSetting("VELMORA_RECORD");
}

int StartRecording(int argc, char** argv)
{
    const char* path = RecordingPath(argc, argv);
    if (path == nullptr || path[0] == '\0') return 0;
    return OpenInputRecording(path, runSeed, autopilotEnabled);
}
