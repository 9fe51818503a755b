// SPDX-License-Identifier: MIT
// What the game keeps of a race beside its designed state: the race clock, the best times and
// the ghost's path, and the race display's text. Best times and the ghost keep nothing and the
// display shows nothing unless their settings ask for it; the clock always runs, since it
// changes nothing the game does.
#pragma once

#include "render/Hud.h"
#include "render/View.h"

// At start-up, after the content: best times read, the ghost's buffers allocated.
void StartRaceRecords();
// At shutdown: the game's times printed if it is still going, the buffers freed.
void StopRaceRecords();

// A race has started (after StartRace): the clock at 0, the ghost of the level's best run; a
// race of level 1 begins a new game.
void BeginRaceRecords();
// After the race's step of a pass and its effects: the clock, the ghost's path, and for a race
// won in this step its time; a game that ended in this step prints its times.
void NoteRaceStepRecords();
// The player left the race (Esc): the game is over.
void LeaveRaceRecords();

// The ghost added to the race view of the latest step.
void AddRaceExtrasToView(View* view);

// The text over the race frame: the race display's lines (hud = race) and the pause.
const HudView& RaceHudView();
