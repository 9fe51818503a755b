// SPDX-License-Identifier: MIT
// The five level maps: chains of piece codes that fit together, laid out without
// two pieces on one square, longer and harder from level to level, ending toward +z, and
// using every piece code 1..36 across the five. Each follows a written plan of pieces with a
// character of its own (LevelMaps.cpp): the long straights, the sweeper chain, the
// switchbacks, the obstacle field and the finale.
#pragma once

#include <string>
#include <vector>

namespace trackgen {

constexpr int levelCount = 5;
constexpr int maxLevelPieces = 94;   // the game's track table holds no more

struct LevelEntry {
    int direction;   // 1 +z, 2 +x, 3 -z, 4 -x: the step from the previous piece
    int code;        // piece code 1..36
};

using LevelMap = std::vector<LevelEntry>;

// The five levels, found by a seeded search (the same every run).
std::vector<LevelMap> BuildLevels();

std::string LevelFileText(const LevelMap& level);

// "" or the first fault of the chain rules above, for one level.
std::string ValidateLevel(const LevelMap& level);

}   // namespace trackgen
