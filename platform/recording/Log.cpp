// SPDX-License-Identifier: MIT
// The log of the calls the game made (see Recording.h).
#include <cstring>

#include "platform/recording/RecordingState.h"


void RecordCall(int32_t kind, const char* name, int32_t a, int32_t b, int32_t c, int32_t d,
                int32_t e, int32_t f, int32_t g)
{
    // A full log keeps the earliest calls, so indexes already handed out by FindRecordedCall stay
    // valid.
    if (recordedCallCount == maxRecordedCalls) {
        ++recordedCallsDropped;
        return;
    }
    RecordedCall& call = recordedCalls[recordedCallCount++];
    // Overwrites the whole entry, since ClearRecording resets only the count and an old name would
    // otherwise show through.
    call = RecordedCall{kind, recordedLoop.pass, {a, b, c, d, e, f, g}, {}};
    if (name != nullptr) {
        std::strncpy(call.name, name, recordedNameLength - 1);
        // strncpy adds no terminator when the name has 63 characters or more.
        call.name[recordedNameLength - 1] = '\0';
    }
}

void ClearRecording()
{
    recordedCallCount = 0;
    recordedCallsDropped = 0;
    recordedFlipCount = 0;
    recordedDirectAccessDepth = 0;
}

int FindRecordedCall(int32_t kind, int from)
{
    // Passing the last result plus 1 steps through the calls of one kind.
    for (int i = from < 0 ? 0 : from; i < recordedCallCount; ++i) {
        if (recordedCalls[i].kind == kind) return i;
    }
    return -1;
}

int CountRecordedCalls(int32_t kind)
{
    int count = 0;
    for (int i = 0; i < recordedCallCount; ++i) count += recordedCalls[i].kind == kind ? 1 : 0;
    return count;
}
