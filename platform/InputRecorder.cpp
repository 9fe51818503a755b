// SPDX-License-Identifier: MIT
// The input recorder (VELMORA_RECORD): what the game received, written as an input script.
#include "platform/InputRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Platform.h"
#include "platform/RunFiles.h"
#include "platform/Script.h"

namespace {

// The recording being written; file null while none is. Written by the functions below.
struct Recorder {
    std::FILE* file;
    int32_t pass;               // the pass whose poll is being recorded
    int32_t polling;            // 1 between BeginPollRecording and EndPollRecording
    int32_t wroteThisPoll;      // 1 once a line of this poll was written (it is flushed at the end)
    int32_t cursorX, cursorY;   // the cursor when the poll began
    KeyDownCallback gameKeyDown;   // the game's callbacks while the recorder stands in
    ActivateCallback gameActivate;
    uint8_t replayKeys[scanCodeCount];   // 1: the lines written so far leave this key down
};
Recorder recorder = {};

constexpr const char* recordingHeading =
    "# Velmora input recording: replay it with VELMORA_INPUT=FILE\n";

// The path of the recording being written, for its messages.
constexpr int recordingPathCapacity = 1024;
char recordingPath[recordingPathCapacity];

void StopOnWriteFailure()
{
    std::fprintf(stderr, "input recording %s: cannot write: %s; recording stopped\n", recordingPath,
                 std::strerror(errno));
    CloseRunFile(recorder.file);
    recorder.file = nullptr;
}

void WriteKey(const char* event, int scanCode)
{
    if (recorder.file == nullptr) return;
    const char* name = ScriptKeyName(scanCode);
    int written = name != nullptr
                      ? std::fprintf(recorder.file, "%d %s %s\n", recorder.pass, event, name)
                      : std::fprintf(recorder.file, "%d %s %d\n", recorder.pass, event, scanCode);
    if (written < 0) return StopOnWriteFailure();
    recorder.wroteThisPoll = 1;
}

void WriteLine(const char* format, int32_t a, int32_t b)
{
    if (recorder.file == nullptr) return;
    char event[64];
    std::snprintf(event, sizeof event, format, a, b);
    if (std::fprintf(recorder.file, "%d %s\n", recorder.pass, event) < 0)
        return StopOnWriteFailure();
    recorder.wroteThisPoll = 1;
}

void RecordingKeyDown(const Event* event)
{
    int scanCode = static_cast<int>((event->message >> scanCodeShift) & scanCodeMask);
    WriteKey("down", scanCode);
    recorder.replayKeys[scanCode] = 1;
    if (recorder.gameKeyDown != nullptr) recorder.gameKeyDown(event);
}

void RecordingActivate(int active)
{
    WriteLine("activate %d", active != 0 ? 1 : 0, 0);
    if (recorder.gameActivate != nullptr) recorder.gameActivate(active);
}

// Releases the keys the game no longer sees down. A key down without a key-down event (the
// Enter of Alt+Enter) never reached the game's handler and is left out.
void WriteReleasedKeys()
{
    for (int scanCode = 0; scanCode < scanCodeCount; ++scanCode) {
        if (recorder.replayKeys[scanCode] && !IsPlayerKeyDown(scanCode)) {
            WriteKey("up", scanCode);
            recorder.replayKeys[scanCode] = 0;
        }
    }
}

void WriteMouseMotion()
{
    int32_t x = recorder.cursorX;
    int32_t y = recorder.cursorY;
    GetCursorPosition(&x, &y);
    if (x != recorder.cursorX || y != recorder.cursorY)
        WriteLine("mouse %d %d", x - recorder.cursorX, y - recorder.cursorY);
}

}   // namespace

int OpenInputRecording(const char* path, uint32_t seed, int autopilot)
{
    CloseInputRecording();
    if (path == nullptr || path[0] == '\0') return 0;
    recorder = Recorder{};
    recorder.file = CreateRunFile(path, "input recording", "not recording");
    if (recorder.file == nullptr) return 0;
    std::snprintf(recordingPath, sizeof recordingPath, "%s", path);
    if (std::fprintf(recorder.file, "%sseed %u\nautopilot %d\n", recordingHeading, seed,
                     autopilot != 0 ? 1 : 0) < 0 ||
        std::fflush(recorder.file) != 0) {
        StopOnWriteFailure();
        return 0;
    }
    return 1;
}

void CloseInputRecording()
{
    if (recorder.file == nullptr) return;
    if (CloseRunFile(recorder.file) != 0)
        std::fprintf(stderr, "input recording %s: cannot write its end\n", recordingPath);
    recorder.file = nullptr;
}

int InputRecordingActive() { return recorder.file != nullptr ? 1 : 0; }

void BeginPollRecording(RegisteredCallbacks* callbacks, int32_t pass)
{
    if (recorder.file == nullptr) return;
    recorder.pass = pass;
    recorder.polling = 1;
    recorder.wroteThisPoll = 0;
    GetCursorPosition(&recorder.cursorX, &recorder.cursorY);
    recorder.gameKeyDown = callbacks->keyDown;
    recorder.gameActivate = callbacks->activate;
    if (callbacks->keyDown != nullptr) callbacks->keyDown = RecordingKeyDown;
    if (callbacks->activate != nullptr) callbacks->activate = RecordingActivate;
}

void EndPollRecording(RegisteredCallbacks* callbacks)
{
    if (!recorder.polling) return;
    recorder.polling = 0;
    callbacks->keyDown = recorder.gameKeyDown;
    callbacks->activate = recorder.gameActivate;
    WriteReleasedKeys();
    WriteMouseMotion();
    if (recorder.file != nullptr && recorder.wroteThisPoll && std::fflush(recorder.file) != 0)
        StopOnWriteFailure();
}

void RecordCloseRequest()
{
    if (recorder.polling) WriteLine("close", 0, 0);
}
