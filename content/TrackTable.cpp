// SPDX-License-Identifier: MIT
// The track of the level being raced (see TrackTable.h).
#include "content/TrackTable.h"

// Rewritten whole by ReadLevelMap at every race start.
TrackSegment trackTable[trackTableSize];
