// SPDX-License-Identifier: MIT
// The game's step of one race pass: the player's move, then the six opponents', and the rest of
// the draw list that the camera began (the start/finish beam and the opponents in view). Its
// screen, mode and sound effects are left in the race effects list (sim/RaceEffects.h).
#pragma once

// One pass of the race, in this order: UpdatePlayer (which rebuilds the view and the first 9 or
// 12 entries), every entry's opponent cleared, the beam, then for opponents 0 to 5 their update
// and their three parts when they are on a visible segment. An opponent that pushes the player
// runs the camera again, which drops what was appended before it; the later opponents are tested
// against the new first segment.
void RaceStep();

// Appends the start/finish beam at the first listed start or end piece (at most one).
void AppendBeamEntry();
// Appends the three parts of opponent (0..5) when it is on one of the three visible segments.
void AppendOpponentEntries(int opponent);
