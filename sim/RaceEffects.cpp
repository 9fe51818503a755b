// SPDX-License-Identifier: MIT
// The race's list of effects for the game to apply (see RaceEffects.h).
#include "sim/RaceEffects.h"

RaceEffect raceEffects[raceEffectCapacity];
int32_t raceEffectCount = 0;

void AddRaceEffect(RaceEffectKind kind, int32_t value)
{
    if (raceEffectCount < 0 || raceEffectCount >= raceEffectCapacity) return;
    raceEffects[raceEffectCount++] = {kind, value};
}

void ClearRaceEffects() { raceEffectCount = 0; }
