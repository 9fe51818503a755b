// Race start, the race events after every move of the player, and the race's end.
#pragma once

#include <cstdint>

#include "core/Math.h"

// Opponents that have reached the finish line in the current race.
extern int32_t finishedCount;

void StartRace(int levelNumber);
// direction and distance are the move just made, which a contact takes back.
void CheckRaceEvents(const Vec3& direction, double distance);
