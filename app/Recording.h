// SPDX-License-Identifier: MIT
// Recording the run's input for a replay: --record FILE or VELMORA_RECORD=FILE (the option
// wins). The recording names the run's seed and whether the autopilot drove; replaying it with
// VELMORA_INPUT=FILE gives the same run (platform/InputRecorder.h). A relative FILE is named
// from the folder the game was started in.
#pragma once

// The file the command line (--record FILE or --record=FILE, within the 18 arguments read) or
// VELMORA_RECORD names, or null. --record without a file name (the last argument read, an
// empty --record=, or followed by another option) is reported on standard error and records
// nothing, whatever VELMORA_RECORD says.
const char* RecordingPath(int argc, char** argv);

// Starts the recording when one is asked for; call once the seed and the autopilot are known.
// Returns 1 when recording.
int StartRecording(int argc, char** argv);
