// SPDX-License-Identifier: MIT
// The eight sound cues of the game, synthesised.
#pragma once

#include <cstdint>
#include <vector>

struct SoundCue {
    const char* fileName;   // relative to the data folder
    std::vector<int16_t> (*make)();
};

constexpr int soundCueCount = 8;
extern const SoundCue soundCues[soundCueCount];
