// SPDX-License-Identifier: MIT
// The reader of the level map files, which builds the trackTable.
#pragma once

#include <cstdint>

// Piece code 1..maxPieceCode -> segment type: pieceCodeType[code - 1].
constexpr int maxPieceCode = 36;
extern const int32_t pieceCodeType[maxPieceCode];

// Builds trackTable from "levels\levelmap<N>.lvl". Returns -1 when the file cannot be opened or
// is refused; the table then holds a playable minimal level (start piece, end piece, guards).
// The race start loads a level with LoadLevelMap (sim/Race.h), which also refills the player's
// health and places the opponents.
int ReadLevelMap(int levelNumber);
