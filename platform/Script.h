// Scripted input for runs without a player (VELMORA_INPUT=FILE).
//
// A script is a text file, one event per line:  PASS EVENT ARGS
//   down KEY      a key goes down          up KEY    a key comes up
//   mouse DX DY   relative mouse motion    activate 0|1
//   close         a close request (the window's close button)
// KEY is a PC (set 1) scan code number 0..255 or one of the names Esc, Enter, Up, Down, Left,
// Right, A, Z, N, M, D, C (case does not matter). Passes are counted from 0; the events of pass
// N are delivered in the event poll of pass N, in the order of the file. "#" starts a comment
// that runs to the end of the line; blank lines are skipped.
//
// A bad line (unknown event, bad number, missing or extra argument, negative pass) is reported
// on standard error with the file name and the line number and skipped: the rest of the script
// still runs, so one typo does not throw away a whole test run. Lines need not be sorted by
// pass; the table is sorted by pass once after loading, keeping file order within a pass.
//
// The script is read once at start into a fixed table; reading events during the main loop
// allocates nothing.
#pragma once

#include <cstdint>

enum ScriptEventKind : int32_t {
    scriptKeyDown = 1,
    scriptKeyUp = 2,
    scriptMouse = 3,       // a = dx, b = dy
    scriptActivate = 4,    // a = 0 (lost) or 1 (gained)
    scriptClose = 5,
};

struct ScriptEvent {
    int32_t pass;
    int32_t kind;          // ScriptEventKind
    int32_t a;             // scan code (key events), dx (mouse) or the activate flag
    int32_t b;             // dy (mouse); 0 otherwise
};

// Capacity of the script table. Events past it are dropped with one message on stderr.
constexpr int maxScriptEvents = 16384;
// Longest script line we read; a longer line is reported as bad and skipped.
constexpr int maxScriptLineLength = 256;

// Loads the script at path into the table, replacing any earlier script. Returns the number of
// events loaded, or -1 if the file cannot be opened (a message naming it goes to stderr; the
// table is then empty).
int LoadScript(const char* path);

// Parses script text from memory (same rules; errors name sourceName). For tests and fuzzing.
int LoadScriptFromMemory(const char* text, int length, const char* sourceName);

// Loads the script named by VELMORA_INPUT, if set. Returns the number of events, or -1 if the
// file cannot be opened. Returns 0 if the setting is unset or empty and then leaves the table
// as it is (a test may have loaded one from memory).
int LoadScriptFromSetting();

// Empties the table.
void ClearScript();

// Copies up to capacity events of the given pass into out, in file order; returns how many were
// copied (events past capacity are not copied). Any pass may be asked, in any order, at
// logarithmic cost.
int ScriptEventsForPass(int32_t pass, ScriptEvent* out, int capacity);

// The events of the given pass in place: returns a pointer to the first and sets *count (0 and
// null when the pass has none). Valid until the script is loaded again or cleared.
const ScriptEvent* ScriptPassEvents(int32_t pass, int* count);

// The number of events in the table.
int ScriptEventCount();

// The scan code of a key name from the list above (case-insensitive), or -1.
int ScriptKeyCode(const char* name);
