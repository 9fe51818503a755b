// SPDX-License-Identifier: MIT
// Scripted input for runs without a player (VELMORA_INPUT=FILE), and the format a recorded run
// is written in (VELMORA_RECORD, platform/InputRecorder.h).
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
// Two lines describe the run rather than an event, each at most once, anywhere in the file:
//   seed N         the random seed the run started from (0..4294967295); an explicit
//                  VELMORA_SEED wins over it
//   autopilot 0|1  whether the autopilot drove; unless VELMORA_AUTOPILOT is set, the replay
//                  turns it on or off to match
// A recording starts with both.
//
// A bad line (unknown event, bad number, missing or extra argument, negative pass) is reported
// on standard error with the file name and the line number and skipped: the rest of the script
// still runs, so one typo does not throw away a whole test run. Lines need not be sorted by
// pass; the table is sorted by pass once after loading, keeping file order within a pass.
//
// The script is read once at start into a table sized to it, so a recording of any length is
// held whole (a file the memory cannot hold is refused with a message); reading events during
// the main loop allocates nothing.
#pragma once

#include <cstdint>

enum ScriptEventKind : int32_t {
    scriptKeyDown = 1,
    scriptKeyUp = 2,
    scriptMouse = 3,      // a = dx, b = dy
    scriptActivate = 4,   // a = 0 (lost) or 1 (gained)
    scriptClose = 5,
};

struct ScriptEvent {
    int32_t pass;
    int32_t kind;   // ScriptEventKind
    int32_t a;      // scan code (key events), dx (mouse) or the activate flag
    int32_t b;      // dy (mouse); 0 otherwise
};

// Longest script line we read; a longer line is reported as bad and skipped.
constexpr int maxScriptLineLength = 256;

// Loads the script at path into the table, replacing any earlier script. Returns the number of
// events loaded, or -1 if the file cannot be opened, read or held (a message naming it goes to
// stderr; the table is then empty). Only a regular file is read: a FIFO or a device is refused
// at once. A relative path is taken from the folder the game was started in (RunFiles.h).
int LoadScript(const char* path);

// Parses script text from memory (same rules; errors name sourceName). For tests and fuzzing.
int LoadScriptFromMemory(const char* text, int length, const char* sourceName);

// Loads the script named by VELMORA_INPUT, if set. Returns the number of events, or -1 if the
// file cannot be opened. Returns 0 if the setting is unset or empty and then leaves the table
// as it is (a test may have loaded one from memory). The start-up reads the script for its seed
// and autopilot lines before the main loop asks for it again: a file already loaded this way
// and unchanged since (same size and modification time) is kept, and a file that could not be
// loaded is not tried again (-1), so its faults are told once.
int LoadScriptFromSetting();

// The "seed N" line of the loaded script: returns 1 and sets *seed, or 0 when it has none.
int ScriptSeed(uint32_t* seed);

// The "autopilot" line of the loaded script: 1 or 0, or -1 when it has none.
int ScriptAutopilot();

// Empties the table and forgets the seed and autopilot lines.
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

// The name of a scan code from the list above as a script writes it ("Enter"), or null.
const char* ScriptKeyName(int scanCode);
