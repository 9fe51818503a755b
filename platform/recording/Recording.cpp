// SPDX-License-Identifier: MIT
// What the recording platform recorded (see Recording.h): the log of calls, the per-frame
// counters, the presented frame and the display palette.
#include "platform/recording/Recording.h"

// Filled by RecordCall (Log.cpp), emptied by ClearRecording.
RecordedCall recordedCalls[maxRecordedCalls];
int recordedCallCount = 0;
int recordedCallsDropped = 0;
int recordedFlipCount = 0;
int recordedDirectAccessDepth = 0;

// Written by FlipPages and RealizePalette (Video.cpp).
uint8_t recordedFrontBuffer[recordedFrameBytes];
PaletteEntry recordedDisplayPalette[paletteSize];
