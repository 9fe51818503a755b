// SPDX-License-Identifier: MIT
// The recording platform's window for tests: the log of the calls the game made, and the
// controls a test uses to drive the game without SDL (keys, cursor, passes of the main loop).
//
// The recording platform implements every operation of Platform.h with memory only: the back
// buffer is a real buffer (rowBytes = width * bytes per pixel), the main loop runs the same
// steps in the same order as the SDL one (events of the pass, including those of the
// VELMORA_INPUT script; logic; draw while active; pass end; VELMORA_FRAMES ends it), sounds and
// program starts return at once. Calls with an effect outside the game are logged.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

enum RecordedKind : int32_t {
    recordedSetDriverOptions = 1,   // ints: depthMask
    recordedStartFramework,         // name: title
    recordedRegisterCallback,       // ints: RecordedCallbackSlot, 1 registered / 0 cleared
    recordedLoadPicture,            // ints: 1 loaded / 0 failed; name: the game's file name
    recordedFindDisplayMode,        // ints: width, height, bitsPerPixel, found
    recordedSetDisplayMode,         // ints: width, height, bitsPerPixel, windowed, pageCount,
                                    //       systemMemory, result
    recordedSetPalette,             // ints: count, first
    recordedRealizePalette,         // ints: count, first, waitRetrace
    recordedPlayWave,               // ints: flags, 1 if the name was null (a stop); name
    recordedStartProgram,           // ints: showCommand, result; name
    recordedRunMainLoop,            // the main loop starts
    recordedMainLoopEnd,            // ints: passes run; the window is closed
    recordedRequestQuit,
    recordedSetMouseParameters,   // ints: the three parameters
    recordedShowCursor,           // ints: show, the new count
    recordedSetCursorPosition,    // ints: x, y
    recordedCloseRequest,         // ints: 1 if it ended the loop (windowed), 0 if ignored
    recordedActivate,             // ints: active (a scripted "activate")
    recordedSuspend,              // ints: reason, the callback's answer (SwitchRecordedAway)
    recordedPauseSound,           // ints: 1 held, 0 going on
};

enum RecordedCallbackSlot : int32_t {
    callbackDraw = 0,
    callbackLogic,
    callbackKeyDown,
    callbackMouseDown,
    callbackModeSwitch,
    callbackActivate,
    callbackSuspend,
    callbackPassEnd,
};

constexpr int recordedIntCount = 7;
constexpr int recordedNameLength = 64;   // longer names are cut (terminator included)

struct RecordedCall {
    int32_t kind;                     // RecordedKind
    int32_t pass;                     // the main loop's pass at the time of the call
    int32_t ints[recordedIntCount];   // as listed per kind; unused ones are 0
    char name[recordedNameLength];    // empty where the kind has no name
};

// The log: recordedCalls[0 .. recordedCallCount) in call order. When it is full further calls
// are counted in recordedCallsDropped and not stored.
constexpr int maxRecordedCalls = 4096;
extern RecordedCall recordedCalls[maxRecordedCalls];
extern int recordedCallCount;
extern int recordedCallsDropped;

// Counters for the calls made every frame, kept out of the log.
extern int recordedFlipCount;           // FlipPages calls
extern int recordedDirectAccessDepth;   // BeginDirectAccess minus EndDirectAccess

// The modes the recording platform offers: 640 x 480 with 8 and with 16 bits per pixel.
constexpr int recordedScreenWidth = 640;
constexpr int recordedScreenHeight = 480;
constexpr int recordedMaxBytesPerPixel = 2;
constexpr int recordedFrameBytes = recordedScreenWidth * recordedScreenHeight *
                                   recordedMaxBytesPerPixel;

// The presented frame: FlipPages copies the back buffer here (rows of the current mode's
// rowBytes), and RealizePalette sets the display palette.
extern uint8_t recordedFrontBuffer[recordedFrameBytes];
extern PaletteEntry recordedDisplayPalette[paletteSize];

// Empties the log and the counters.
void ClearRecording();
// Everything back to the start of the process: log, callbacks, mode and window, keys, cursor,
// mouse parameters, passes, quit request, script, driver options, program result.
void ResetRecordingPlatform();

// The index of the first call of kind at or after index from, or -1.
int FindRecordedCall(int32_t kind, int from);
// How many calls of kind the log holds.
int CountRecordedCalls(int32_t kind);

// Input. SetRecordedKey changes only the key-down table. QueueKeyDown / QueueKeyUp deliver the
// event in the event step of the next pass (table and callback, like a scripted event).
// DeliverKeyDown calls the key-down callback at once with the event the platform would build.
void SetRecordedKey(int scanCode, int down);
void QueueKeyDown(int scanCode);
void QueueKeyUp(int scanCode);
void DeliverKeyDown(int scanCode);
void SetRecordedCursor(int32_t x, int32_t y);

// Runs n passes of the main loop (no VELMORA_FRAMES limit), stopping early after a pass in
// which the quit was requested. Returns the passes run. The quit request stays set until
// ResetRecordingPlatform or RunMainLoop's end.
int RunRecordedPasses(int n);
// Drawing between passes: once the game has asked for it (SetDrawBetweenPasses), each pass calls
// the draw callback frames times, frame k with FrameInPass k and FrameBlend k / frames, as on a
// display refreshing frames times a pass. 1 (the default, and after a reset): one frame a pass.
void SetRecordedFramesPerPass(int frames);

// The player switches away from the full-screen game (1) or comes back (0): the suspend
// callback hears suspendAway / suspendBack. Unless it answers suspendIgnore to suspendAway
// (no callback counts as suspending), the draw step is skipped until the player is back.
void SwitchRecordedAway(int away);

// What StartProgram answers (0 by default: the program is not there).
void SetRecordedProgramResult(int result);

// The platform's state as the game left it.
int RecordedPass();   // the next pass to run, counted from 0 (RunMainLoop
                      // starts again from 0)
int RecordedQuitRequested();
int RecordedActive();   // 0 while suspended (no draw callback)
int RecordedWindowed();
int RecordedCursorShowCount();
const ModeRecord* RecordedCurrentMode();   // null before the first successful mode set
