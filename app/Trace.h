// SPDX-License-Identifier: MIT
// The run trace: one JSON object per line for each pass, written at the end of the pass, for
// checks of whole runs. Off unless VELMORA_TRACE names a file. Fields, in this order: pass,
// state (the ScreenState number), menuIndex, levelNumber, movieActive, screenBits; the
// player's vehicle, segment, originSegment, x, y, z (its position as stored), speed, health;
// opponents: six objects with segment, place and health; draws, the frames presented during the
// pass (more than one when drawing between passes). A number that is not finite is null.
#pragma once

#include <cstdint>

// Opens the file named by VELMORA_TRACE (truncating it). Unset or empty: no trace. A file that
// cannot be opened, or the input script itself (VELMORA_INPUT), is reported on standard error
// and the run goes on without a trace. Returns 1 when a trace is being written.
int OpenTraceFromSetting();
// Same, with an explicit path (tests).
int OpenTrace(const char* path);
void CloseTrace();

// The pass-end callback: appends the line of this pass and flushes it, so a run that crashes
// later keeps every finished pass. Does nothing while no trace is open. A write that fails
// ends the trace with one message on standard error; the run goes on.
void TracePassEnd(int32_t pass);

// Formats the line of this pass (terminated by '\n') into out without allocating. Returns its
// length, or 0 if it does not fit in size bytes.
int FormatTraceLine(int32_t pass, char* out, int size);
