// SPDX-License-Identifier: MIT
// Recording a run's input (VELMORA_RECORD=FILE, --record FILE) as an input script that
// VELMORA_INPUT replays pass for pass: the same seed, the same autopilot, the same events.
//
// The file starts with "seed N" and "autopilot 0|1", then holds the input the game received in
// each pass's event poll, as it received it: keys by PC scan code after any remapping and from
// whatever device (keyboard, game controller, the replayed script itself), mouse motion as the
// cursor moved (after sensitivity and inversion), focus changes and the close request that
// ended the run. The autopilot's own keys and mouse motion are not written: the replay turns it
// on and it drives again.
//
// The main loop brackets its event poll with BeginPollRecording and EndPollRecording. Key-down
// events and focus changes are taken on their way to the game's callbacks; key releases and the
// mouse are read from the player's key-down table and the cursor when the poll is over, which
// is all the game sees of them (it reads both only after the poll): a release is written at the
// end of its pass, the pass's mouse motion as one line.
//
// Each pass's lines are flushed when its poll ends, before the game acts on them: a run that
// crashes or is killed leaves a recording that reaches the pass it died in. A write that fails
// is reported once and ends the recording; the run goes on. Nothing is allocated per pass.
#pragma once

#include <cstdint>

#include "platform/Callbacks.h"

// Creates (truncating) the recording at path and writes its first lines. Returns 1 when
// recording; a file that cannot be created or may not be written (a FIFO, a device, a
// directory, the input script or another file of the run: RunFiles.h) is reported on standard
// error and left as it was (0).
int OpenInputRecording(const char* path, uint32_t seed, int autopilot);
void CloseInputRecording();
// 1 while a recording is being written.
int InputRecordingActive();

// Around the event poll of pass: Begin routes the key-down and activation callbacks of
// callbacks through the recorder; End puts them back and writes what the poll left (released
// keys, mouse motion). Both do nothing while no recording is open.
void BeginPollRecording(RegisteredCallbacks* callbacks, int32_t pass);
void EndPollRecording(RegisteredCallbacks* callbacks);
// A close request that ends the run, during the poll.
void RecordCloseRequest();

// Each platform answers: 1 while the key is held by the player's devices or the script, not
// counting the keys a program holds (SetVirtualKey).
int IsPlayerKeyDown(int scanCode);
