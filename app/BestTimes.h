// SPDX-License-Identifier: MIT
// Best times per level and vehicle, kept between games in the player's data folder
// ($XDG_DATA_HOME/velmora/, else ~/.local/share/velmora/), one file per level and vehicle, with
// the path of the run beside the time. Kept only with hud = race or best_times = yes.
//
// A record holds a digest of its level's map file and of the vehicle's row of the vehicle
// table, so a record made with other content is not taken. A file that is damaged, unreadable,
// not a record or of other content is reported once on standard error and kept aside as
// FILE.bad, so that nothing is lost and the other levels' times still count; the game plays on.
// A file is only replaced by a better winning time, and then atomically: the record is written
// to a temporary file, which is renamed over the old one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/Ghost.h"

constexpr int bestTimeLevels = 5;
constexpr int bestTimeVehicles = 4;
constexpr int32_t noBestTime = -1;

// Whether best times are kept (hud = race or best_times = yes).
bool KeepingBestTimes();

// The data folder of the best times; false (out empty) when no home folder is known or the
// path does not fit.
bool BestTimesFolder(char* out, size_t outSize);
// The file of one level (1..5) and vehicle (0..3) in that folder.
bool BestTimeFile(int level, int vehicle, char* out, size_t outSize);

// At start-up, after the content is loaded: the digests of this game's content and the best
// times on file.
void LoadBestTimes();

// The best time of a level and vehicle in passes, or noBestTime.
int32_t BestTime(int level, int vehicle);

// A race of level with vehicle was won in passes. A better time than the best (or the first)
// becomes the best and is written with path. Returns true when it was a new best.
bool OfferWinningTime(int level, int vehicle, int32_t passes, const GhostPath& path);

// The path kept with the best time of a level and vehicle, read into path's buffer; false
// (count 0) when there is none or it cannot be read.
bool ReadBestPath(int level, int vehicle, GhostPath* path);

// The game's times: a new game starts, a level is won, the game ends (its times are printed on
// standard error).
void BeginGameTimes(int vehicle);
void NoteGameTime(int level, int32_t passes, bool newBest);
void EndGameTimes();

// For tests: forgets the times loaded and the files reported.
void ForgetBestTimes();
