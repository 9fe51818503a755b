// SPDX-License-Identifier: MIT
// Frames between game steps: the game keeps the view of its last two steps, and a frame drawn
// between passes shows the view blended between them (render/ViewBlend.h) by the share of the
// pass gone (FrameBlend). The blended view stands in the player's and the opponents' records,
// where the renderer reads it, only while the frame is drawn; the game's own state is put back
// afterwards, so drawing never changes what the game does.
#pragma once

// After the game's step of a pass on a 3D screen: the view of this step becomes the latest,
// the one before it the earlier.
void NoteStepView();

// Puts the view t of the way (0 to 1) from the earlier step to the latest where the renderer
// reads it: the eye and its orientation, the opponents' places and directions. Nothing changes
// when t is 1, or the two steps are of different scenes. Every call is followed by
// PutBackStepView once the frame is drawn.
void ShowBlendedView(float t);
void PutBackStepView();
