// SPDX-License-Identifier: MIT
// The run's fingerprint (VELMORA_FRAME_HASH=FILE): one line per presented frame with a hash of
// the 640 x 480 picture as the player sees it, and one line per sound call and per display mode
// set, in the order they happen. Two runs with the same seed and input give the same file, so it
// proves that a change to the code left what the player sees and hears untouched, without
// writing thousands of pictures. Free of SDL types so that tests can use it.
//
// Lines ("PASS" is the main loop's pass; calls made before the loop starts count as pass 0):
//   PASS frame HASH            HASH: 16 hex digits, FrameHash of the presented page
//   PASS sound NAME FLAGS      NAME: the game's file name, or "-" for a stop; FLAGS in hex
//   PASS mode BITS WINDOWED    a successful mode set: its depth and 0 (full screen) or 1
#pragma once

#include <cstdint>

#include "platform/Platform.h"

// FNV-1a over the frame's pixels as ARGB8888 words, row by row: 8-bit frames through palette
// (256 ARGB8888 entries), 16-bit frames widened from RGB565 as the page flip does. Integer
// arithmetic only, so every machine gives the same hash for the same picture.
uint64_t FrameHash(const DrawingSurface* surface, const uint32_t* palette);

// Each opens the file named by VELMORA_FRAME_HASH at its first use (once a run) and appends
// one line, flushed at once so that a run that ends abruptly keeps what it wrote. Without the
// setting they do nothing.
void NoteFrameHash(int32_t pass, const DrawingSurface* surface, const uint32_t* palette);
void NoteSoundCall(int32_t pass, const char* fileName, uint32_t flags);
void NoteModeSet(int32_t pass, int32_t bitsPerPixel, int32_t windowed);
