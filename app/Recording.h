// SPDX-License-Identifier: MIT
// Recording the run's input for a replay: --record FILE or VELMORA_RECORD=FILE (the option
// wins). The recording names the run's seed and whether the autopilot drove; replaying it with
// VELMORA_INPUT=FILE gives the same run (platform/InputRecorder.h).
#pragma once

// The file the command line (--record FILE or --record=FILE) or VELMORA_RECORD names, or null.
const char* RecordingPath(int argc, char** argv);

// Starts the recording when one is asked for; call once the seed and the autopilot are known.
// Returns 1 when recording.
int StartRecording(int argc, char** argv);
