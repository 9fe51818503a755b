// SPDX-License-Identifier: MIT
// The views the frames draw (render/View.h). After each step of a 3D screen the game fills a
// view record from its state; the view of the step before is kept. A frame draws the latest
// view, or one blended between the two by the share of the pass gone (FrameBlend); nothing of
// the game's state is read or written by the drawing.
#pragma once

// True when the player's view_distance is far: the race view lists the track beyond the designed
// pieces in its free entries (set at start-up).
extern bool farViewDistance;

#include "render/View.h"

// After the race's step of a pass and its effects: the view of this step becomes the latest,
// the one before it the earlier.
void NoteRaceView();
// After the selection screen's scene of a pass is set up for vehicle (0..3): the same.
void NotePreviewView(int vehicle);

// The view a frame t of the way (0 to 1) through the pass draws: the latest step's when t is 1,
// when the two steps are of different scenes, or when the screen is no longer the latest
// step's; otherwise blended between the earlier and the latest.
const View& FrameView(float t);

// Forgets both noted steps: the first frames after this show the next step alone.
void ForgetNotedViews();

// Fills view from the game's state as the race's step left it, or as the selection screen's
// scene for vehicle set it up.
void FillRaceView(View* view);
void FillPreviewView(int vehicle, View* view);
