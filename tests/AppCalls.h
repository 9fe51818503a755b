// SPDX-License-Identifier: MIT
// The recording platform's log as short readable lines, so a test states a whole sequence of
// effects at once: "mode 8 full", "palette", "realize", "sound WAVE\SELECT.WAV 2001", "stop",
// "loop", "program MOVIE.EXE 5", "quit", "activate 1".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/recording/Recording.h"

inline std::string DescribeSound(const RecordedCall& call)
{
    uint32_t flags = static_cast<uint32_t>(call.ints[0]);
    bool stop = call.ints[1] != 0;
    if (stop && flags == soundAsync) return "stop";
    if (stop && flags == (soundAsync | soundLoop | soundNoWait)) return "loop";
    char text[160];
    std::snprintf(text, sizeof text, "sound %s %x", stop ? "(none)" : call.name, flags);
    return text;
}

// The calls a screen change can make, in order. Mode searches, picture loads and callback
// registrations are left out; a mode set is shown with its depth and window flag, and must ask
// for two pages in system memory (anything else shows up in the text).
inline std::vector<std::string> RecordedEffects()
{
    std::vector<std::string> effects;
    for (int i = 0; i < recordedCallCount; ++i) {
        const RecordedCall& call = recordedCalls[i];
        char text[160];
        switch (call.kind) {
            case recordedSetDisplayMode:
                std::snprintf(text, sizeof text, "mode %d %s%s", call.ints[2],
                              call.ints[3] ? "window" : "full",
                              call.ints[4] == 2 && call.ints[5] == 1
                                  ? ""
                                  : " (not 2 pages in system memory)");
                effects.push_back(text);
                break;
            case recordedSetPalette:
                effects.push_back(call.ints[0] == paletteSize && call.ints[1] == 0
                                      ? "palette"
                                      : "palette (part)");
                break;
            case recordedRealizePalette:
                effects.push_back(call.ints[0] == paletteSize && call.ints[1] == 0 &&
                                          call.ints[2] == 1
                                      ? "realize"
                                      : "realize (part or no wait)");
                break;
            case recordedPlayWave: effects.push_back(DescribeSound(call)); break;
            case recordedStartProgram:
                std::snprintf(text, sizeof text, "program %s %d", call.name, call.ints[0]);
                effects.push_back(text);
                break;
            case recordedRequestQuit: effects.push_back("quit"); break;
            case recordedActivate:
                std::snprintf(text, sizeof text, "activate %d", call.ints[0]);
                effects.push_back(text);
                break;
            default: break;
        }
    }
    return effects;
}

using Effects = std::vector<std::string>;
