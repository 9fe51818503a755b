// Program entry, options, start-up, shutdown and the one way the game changes display modes.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

extern DriverOptions driverOptions;
extern ModeRecord modeRecord;      // the one mode record, reused by every mode change
extern Display* displayHandle;     // the running framework; fetch the surface at each use
extern int32_t screenWidth, screenHeight, screenBits;

// The fourteen pictures, in load order. Null where a file could not be loaded.
enum PictureIndex {
    pictureBackground,     // "bitmaps\backgr1.bmp"
    pictureTexturesA,      // "bitmaps\Choosetex.bmp", the race's textures
    pictureStartup,
    pictureMain1,
    pictureMain2,
    pictureMain3,
    pictureChoose,
    pictureTexturesB,      // "bitmaps\Choosetex.bmp", selection textures and the 8-bit palette
    pictureLoser,
    pictureNotGood,
    pictureWinner,
    picturePreis,
    pictureNextLevel,
    pictureExit,
    pictureCount,
};
extern Picture* pictures[pictureCount];

constexpr int maxArguments = 19;   // the program's path and 18 arguments

// The two kinds of screen: the 3D screens (vehicle selection, race) run in 640 x 480 with a
// 256-entry palette, the picture screens in 640 x 480 with 16 bits.
constexpr int indexedBits = 8;
constexpr int pictureBits = 16;
constexpr int displayFullScreen = 0;   // the windowed flag of a mode change
constexpr int displayWindowed = 1;

// Clears the DriverOptions field of each recognised option in argv[1 .. argc); case is ignored,
// other arguments are ignored silently.
void ParseOptions(int argc, char** argv);
// The two halves of a mode change, which start-up runs apart with the content loading between:
// find the 640 x 480 mode of this depth into modeRecord and copy its size into the screen
// globals; then set modeRecord (2 pages, system-memory back buffer). SwitchDisplayMode is both.
void FindScreenMode(int bitsPerPixel);
int SetScreenMode(int windowed);
int SwitchDisplayMode(int bitsPerPixel, int windowed);
int OnSuspend(DrawingSurface* surface, int reason);
// The whole run: start-up, main loop, shutdown. Returns the exit status.
int RunGame(int argc, char** argv);
