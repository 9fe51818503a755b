// SPDX-License-Identifier: MIT
// Fuzz target: the input-script reader (VELMORA_INPUT, and the recordings --record writes). The
// input is the text of a script, read from memory as a file's contents would be.
//
// Whatever the text holds, the table holds only valid events, sorted by pass: passes from 0,
// known kinds, scan codes 0..255, activate 0 or 1, dy only for mouse motion; every pass's events
// are found where the table says; the run lines are absent or in range.
#include <cstddef>
#include <cstdint>
#include <climits>

#include "fuzz/FuzzSupport.h"
#include "platform/Platform.h"
#include "platform/Script.h"

namespace {

constexpr int maxPassesLookedUp = 64;

void CheckEvent(const ScriptEvent& event)
{
    FUZZ_CHECK(event.pass >= 0);
    switch (event.kind) {
        case scriptKeyDown:
        case scriptKeyUp:
            FUZZ_CHECK(event.a >= 0 && event.a < scanCodeCount);
            FUZZ_CHECK(event.b == 0);
            break;
        case scriptMouse: break;
        case scriptActivate:
            FUZZ_CHECK(event.a == 0 || event.a == 1);
            FUZZ_CHECK(event.b == 0);
            break;
        case scriptClose: FUZZ_CHECK(event.a == 0 && event.b == 0); break;
        default: FUZZ_CHECK(!"an event of no known kind");
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchFolder();   // standard error stays, standard output goes to /dev/null
    if (size > static_cast<size_t>(INT_MAX)) return 0;
    const int count = LoadScriptFromMemory(reinterpret_cast<const char*>(data),
                                           static_cast<int>(size), "fuzz");
    FUZZ_CHECK(count >= 0 && count == ScriptEventCount());
    // One line is one event at most.
    size_t lines = 1;
    for (size_t i = 0; i < size; ++i) lines += data[i] == '\n' ? 1 : 0;
    FUZZ_CHECK(static_cast<size_t>(count) <= lines);
    const int autopilot = ScriptAutopilot();
    FUZZ_CHECK(autopilot >= -1 && autopilot <= 1);

    // The passes a script names most: each pass's events are its own, valid, and lie in the
    // table after those of the passes before it.
    const ScriptEvent* previousEnd = nullptr;
    int seen = 0;
    for (int32_t pass = 0; pass < maxPassesLookedUp; ++pass) {
        int found = -1;
        const ScriptEvent* events = ScriptPassEvents(pass, &found);
        FUZZ_CHECK(found >= 0 && (found == 0) == (events == nullptr));
        if (found == 0) continue;
        FUZZ_CHECK(previousEnd == nullptr || events >= previousEnd);
        for (int i = 0; i < found; ++i) {
            FUZZ_CHECK(events[i].pass == pass);
            CheckEvent(events[i]);
        }
        previousEnd = events + found;
        seen += found;
    }
    FUZZ_CHECK(seen <= count);
    ClearScript();
    FUZZ_CHECK(ScriptEventCount() == 0 && ScriptAutopilot() == -1);
    return 0;
}
