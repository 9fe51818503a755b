// SPDX-License-Identifier: MIT
// Program start-up and shutdown: the pictures, the order of the start, the whole run.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

// The fourteen pictures, in load order. Null where a file could not be loaded.
enum PictureIndex {
    pictureBackground,   // "bitmaps\backgr1.bmp"
    pictureTexturesA,    // "bitmaps\Choosetex.bmp", the race's textures
    pictureStartup,
    pictureMain1,
    pictureMain2,
    pictureMain3,
    pictureChoose,
    pictureTexturesB,   // "bitmaps\Choosetex.bmp", selection textures and the 8-bit palette
    pictureLoser,
    pictureNotGood,
    pictureWinner,
    picturePreis,
    pictureNextLevel,
    pictureExit,
    pictureCount,
};
extern Picture* pictures[pictureCount];

// The whole run: start-up, main loop, shutdown. Returns the exit status.
int RunGame(int argc, char** argv);
