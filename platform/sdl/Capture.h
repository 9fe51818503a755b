// SPDX-License-Identifier: MIT
// Captures of the presented frames (VELMORA_CAPTURE=DIR, VELMORA_CAPTURE_EVERY=K): each page
// flip of a pass that is a multiple of K writes DIR/frame-NNNNNN.png, NNNNNN the pass with at
// least six digits, the 640 x 480 picture as the player sees it (8-bit frames through the
// realised palette) as 8-bit RGB. Free of SDL types so that tests can use it.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

// The longest capture path, terminator included.
constexpr int maxCapturePathLength = 1024;

// Writes the file name of the capture of pass into out. Returns 0 (out then empty) when it does
// not fit.
int CaptureFileName(const char* directory, int32_t pass, char* out, int outSize);

// Writes surface as an RGB PNG file at path; 8-bit surfaces go through palette (256 ARGB8888
// pixels). Returns 1 on success; on failure a message naming the file goes to stderr.
int WritePng(const char* path, const DrawingSurface* surface, const uint32_t* palette);
