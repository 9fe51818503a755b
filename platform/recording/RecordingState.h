// SPDX-License-Identifier: MIT
// State shared by the files of the recording platform (not for tests: they use Recording.h).
#pragma once

#include "platform/Callbacks.h"
#include "platform/Platform.h"
#include "platform/recording/Recording.h"

// The running framework as the game holds it.
struct Display {
    int32_t started;   // 1 after StartFramework
};
extern Display recordingDisplay;

// The registered callbacks; null where none is (Framework.cpp).
using RecordedCallbacks = RegisteredCallbacks;
extern RecordedCallbacks recordedCallbacks;

// The main loop's progress (Framework.cpp).
struct RecordedLoop {
    int32_t pass;            // the next pass to run, counted from 0
    int32_t quitRequested;   // 1: the loop ends when the current pass is done
    int32_t active;          // 0 while suspended: the draw callback is skipped
    int32_t suspended;       // 1 after the suspend callback asked to suspend
};
extern RecordedLoop recordedLoop;

// The display (Video.cpp).
struct RecordedVideo {
    DriverOptions options;
    int32_t hasMode;   // 1 after the first successful mode set
    int32_t windowed;
    ModeRecord mode;          // the record of the mode last set
    DrawingSurface surface;   // the back buffer; pixels null before the first mode set
};
extern RecordedVideo recordedVideo;
// The recording display as at start-up: no mode, every depth allowed (ResetRecordingPlatform).
RecordedVideo InitialRecordedVideo();

// Log.cpp: appends a call; name may be null.
void RecordCall(int32_t kind, const char* name, int32_t a = 0, int32_t b = 0, int32_t c = 0,
                int32_t d = 0, int32_t e = 0, int32_t f = 0, int32_t g = 0);

// Input.cpp
void ResetRecordedInput();
// Sets the table entry of scanCode and, for a key going down, calls the key-down callback.
void ApplyKeyEvent(int scanCode, int down);
void ApplyMouseMotion(int32_t dx, int32_t dy);
// Delivers the test-queued key events (QueueKeyDown / QueueKeyUp) and empties the queue.
void DeliverQueuedKeys();

// Video.cpp
void ResetRecordedVideo();
// Services.cpp
void ResetRecordedServices();
