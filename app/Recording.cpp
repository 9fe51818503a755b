// SPDX-License-Identifier: MIT
// Where the run's input recording goes, and its start.
#include "app/Recording.h"

#include <cstring>

#include "app/Autopilot.h"
#include "app/ContentStartup.h"
#include "platform/InputRecorder.h"
#include "platform/Platform.h"

namespace {

constexpr const char* recordOption = "--record";
constexpr size_t recordOptionLength = 8;

}   // namespace

const char* RecordingPath(int argc, char** argv)
{
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        const char* argument = argv[i];
        if (std::strncmp(argument, recordOption, recordOptionLength) != 0) continue;
        if (argument[recordOptionLength] == '=') return argument + recordOptionLength + 1;
        if (argument[recordOptionLength] == '\0' && i + 1 < argc) return argv[i + 1];
    }
    return RunSetting("VELMORA_RECORD");
}

int StartRecording(int argc, char** argv)
{
    const char* path = RecordingPath(argc, argv);
    if (path == nullptr || path[0] == '\0') return 0;
    return OpenInputRecording(path, runSeed, autopilotEnabled);
}
