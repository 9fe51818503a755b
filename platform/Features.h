// SPDX-License-Identifier: MIT
// The game's optional features, as the player's settings file chose them: each is off by
// default, and with all of them off the game is exactly as designed. The SDL platform sets them
// from the settings file (hud, best_times, ghost); the recording platform leaves them off
// unless a test sets them.
#pragma once

#include <cstdint>

struct GameFeatures {
    int32_t raceHud;     // 1: the race shows level, place, clock and best time (hud = race)
    int32_t bestTimes;   // 1: best times are kept between games (best_times = yes)
    int32_t ghost;       // 1: the best run is raced again as a ghost (ghost = yes)
};

extern GameFeatures gameFeatures;
