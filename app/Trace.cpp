// SPDX-License-Identifier: MIT
// The run trace: the screen values, the player and the six opponents after every pass.
#include "app/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Pause.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/RunFiles.h"
#include "sim/Opponents.h"
#include "sim/Player.h"

namespace {

// The open trace file, or null when no trace is written. Owned by this file.
std::FILE* traceFile = nullptr;

// One line: the fixed fields, six opponents and the numbers at their longest ("%.17g" of a
// double is at most 24 characters), with room to spare.
constexpr int traceLineCapacity = 2048;
// The line being written; formatted here so a pass allocates nothing.
char traceLine[traceLineCapacity];

constexpr int doubleTextCapacity = 32;

// The path of the open trace, for its messages.
constexpr int tracePathCapacity = 1024;
char tracePath[tracePathCapacity];

void ReportWriteFailure()
{
    std::fprintf(stderr, "trace %s: cannot write: %s; the trace stops here\n", tracePath,
                 std::strerror(errno));
}

// JSON has no NaN or infinity; such a value is written as null so the line stays readable.
const char* FormatNumber(double value, char (&text)[doubleTextCapacity])
{
    if (!std::isfinite(value)) return "null";
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Counts the written characters of one snprintf into out[*length ..); false once the text
// no longer fits (written is snprintf's result).
bool Advance(int size, int* length, int written)
{
    if (written < 0 || written >= size - *length) return false;
    *length += written;
    return true;
}

}   // namespace

int FormatTraceLine(int32_t pass, char* out, int size)
{
    if (out == nullptr || size <= 0) return 0;
    char x[doubleTextCapacity], y[doubleTextCapacity], z[doubleTextCapacity];
    char speed[doubleTextCapacity], health[doubleTextCapacity];
    int length = 0;
    bool fits = Advance(
        size, &length,
        std::snprintf(
            out, size,
            "{\"pass\":%d,\"state\":%d,\"menuIndex\":%d,\"levelNumber\":%d,\"movieActive\":%d,"
            "\"screenBits\":%d,\"vehicle\":%d,"
            "\"segment\":%d,\"originSegment\":%d,\"x\":%s,\"y\":%s,\"z\":%s,\"speed\":%s,"
            "\"health\":%s,\"opponents\":[",
            static_cast<int>(pass), static_cast<int>(screenState), static_cast<int>(menuIndex),
            static_cast<int>(levelNumber), static_cast<int>(movieActive),
            static_cast<int>(screenBits), static_cast<int>(player.vehicle),
            static_cast<int>(player.segment), static_cast<int>(player.originSegment),
            FormatNumber(player.position.x, x), FormatNumber(player.position.y, y),
            FormatNumber(player.position.z, z), FormatNumber(player.speed, speed),
            FormatNumber(player.health, health)));
    for (int i = 0; fits && i < opponentTotal; ++i) {
        const Opponent& opponent = opponents[i];
        fits = Advance(
            size, &length,
            std::snprintf(out + length, size - length,
                          "%s{\"segment\":%d,\"place\":%d,\"health\":%s}", i == 0 ? "" : ",",
                          static_cast<int>(opponent.segment), static_cast<int>(opponent.place),
                          FormatNumber(opponent.health, health)));
    }
    if (fits) {
        fits = Advance(size, &length,
                       std::snprintf(out + length, size - length, "],\"draws\":%d}\n",
                                     static_cast<int>(PassPresentCount())));
    }
    if (!fits) {
        out[0] = '\0';
        return 0;
    }
    return length;
}

int OpenTrace(const char* path)
{
    CloseTrace();
    if (path == nullptr || path[0] == '\0') return 0;
    traceFile = CreateRunFile(path, "trace", "running without a trace");
    if (traceFile == nullptr) return 0;
    std::snprintf(tracePath, sizeof tracePath, "%s", path);
    return 1;
}

int OpenTraceFromSetting() { return OpenTrace(RunSetting("VELMORA_TRACE")); }

void CloseTrace()
{
    if (traceFile == nullptr) return;
    if (CloseRunFile(traceFile) != 0) ReportWriteFailure();
    traceFile = nullptr;
}

// A line that cannot be written whole (a full disk, a pipe whose reader has gone) ends the
// trace with one message; the game plays on.
// Only the game's passes are traced, numbered as the game counts them: a pass that ran paused
// writes no line.
void TracePassEnd(int32_t pass)
{
    const int32_t gamePass = GamePassNumber(pass);
    if (traceFile == nullptr || gamePass < 0) return;
    int length = FormatTraceLine(gamePass, traceLine, traceLineCapacity);
    if (length == 0) return;
    const bool written = std::fwrite(traceLine, 1, static_cast<size_t>(length), traceFile) ==
                             static_cast<size_t>(length) &&
                         std::fflush(traceFile) == 0;
    if (!written) {
        ReportWriteFailure();
        CloseRunFile(traceFile);
        traceFile = nullptr;
    }
}
