// SPDX-License-Identifier: MIT
// Screenshots: F12 writes the frame on the screen as a PNG file into the player's pictures
// folder, in a Velmora folder there, named after the moment it was taken
// (velmora-YYYYMMDD-HHMMSS.png, with -2, -3, ... added when that name is taken: an existing
// file is never overwritten).
//
// The game does not wait for the file. The key press copies the back buffer and the display
// palette into one of a few buffers allocated with the program, and a writer thread, started at
// the first screenshot and kept for the rest of the run, encodes and writes them in turn. Only
// a press while every buffer still waits to be written is refused, with a message. Standard
// error says where each screenshot went or why it was not written. Before the process ends,
// the screenshots on their way are finished, waiting a few seconds at most.
//
// Free of SDL types so that tests and benchmarks can use it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/Platform.h"
#include "platform/sdl/Present.h"

// The longest folder or file path of a screenshot, terminator included.
constexpr int maxScreenshotPathLength = 1024;

// The folder screenshots go into: in the first of these that is a folder
//   XDG_PICTURES_DIR from user-dirs.dirs (in $XDG_CONFIG_HOME, else $HOME/.config)   .../Velmora
//   $HOME/Pictures                                                                  .../Velmora
//   $XDG_DATA_HOME, else $HOME/.local/share                             .../velmora/screenshots
//   $HOME                                                                           .../Velmora
// where home is HOME, or the user's home folder in the password database when HOME is unset
// or relative. Only absolute paths count: a relative XDG_CONFIG_HOME or XDG_DATA_HOME is
// ignored, as is a pictures folder that is not "$HOME/..." or absolute, or that is the home
// folder itself (which user-dirs.dirs uses to switch a folder off). Writes the folder (which
// need not exist yet) into out and returns 1; returns 0 with out empty when none of them is a
// folder or the name does not fit.
int ScreenshotFolder(char* out, int outSize);

// A frame on its way to a screenshot: the back buffer's pixels and the display palette.
struct ScreenshotFrame {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;   // 8 (indices into palette) or 16 (RGB565)
    int32_t rowBytes;       // width * bytes per pixel: rows are copied without padding
    uint8_t pixels[displayWidth * displayHeight * maxBytesPerPixel];
    // A frame larger than pixels holds goes here: largeBytes allocated once at start-up
    // (SizeScreenshotBuffers), or null.
    uint8_t* largePixels;
    size_t largeBytes;
    uint32_t palette[paletteSize];   // ARGB8888, as realised when the frame was taken
};

// Copies surface (and, for an 8-bit surface, palette: 256 ARGB8888 pixels) into frame.
// Returns 0 and leaves frame alone when surface has no pixels or does not fit.
int CopyScreenshotFrame(const DrawingSurface* surface, const uint32_t* palette,
                        ScreenshotFrame* frame);

// Encodes frame as an 8-bit RGB PNG into file. Returns 1 on success.
int WriteScreenshotPng(std::FILE* file, const ScreenshotFrame* frame);

// Takes a screenshot of the frame on the screen now (the back buffer of the current mode, as
// the last page flip showed it). Returns 1 when it was handed to the writer, 0 when there is
// no frame or every buffer is still waiting to be written (a message says why).
int TakeScreenshot();

// Waits until the screenshots on their way are written, a few seconds at most (then says how
// many were not). Registered to run at the process's end.
void FinishScreenshots();

// The path of the last screenshot written, empty when none was (or the last one failed).
// Valid after FinishScreenshots.
const char* LastScreenshotPath();
