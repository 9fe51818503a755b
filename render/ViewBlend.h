// SPDX-License-Identifier: MIT
// The view between two game steps. The game steps 30 times a second; a display refreshing
// faster is given frames that show the view part of the way from the step before the latest
// to the latest: the eye, the movers (the opponents' vehicles, the selection screen's turning
// model). What the game decides (the bars, the draw list and the visible segments) always shows
// the latest step; only where things are seen from, where they stand and which way they face is
// blended.
//
// Positions are blended in world coordinates (the game keeps the eye relative to the centre of
// its origin segment, and a mover relative to the centre of its segment, both of which move
// along the track), angles the short way round. Views of different scenes (a race start,
// another vehicle in the preview) are not blended, nor is anything that moved further than a
// step can move anything (a vehicle put back on the track): the latest step shows at once.
#pragma once

#include "render/View.h"

// Further than this between two steps is a jump, not motion, in world units: more than twice
// the fastest vehicle's speed per pass (36) with the largest push a contact gives.
constexpr double maxStepTravel = 128.0;

// The angle a + t (b - a) the short way round, in [0, wrap).
double BlendAngle(double a, double b, double t, double wrap);

// The view t of the way (0 to 1) from from to to: to itself when t is 1 or more or the two are
// of different scenes; otherwise to with the eye, its angles and orientation, and the movers
// (and the entries that follow them) blended. Neither argument changes.
View BlendViews(const View& from, const View& to, float t);
