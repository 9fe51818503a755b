// SPDX-License-Identifier: MIT
// The view between two game steps. The game steps 30 times a second; a display refreshing
// faster is given frames that show the view part of the way from the step before the latest
// to the latest: the camera, the opponents' vehicles and the selection preview's turn. What the
// game decides (the screen, the bars, the draw list and the visible segments) always shows the
// latest step; only where things are seen from, where they stand and which way they face is
// blended. The preview's model turns by the direction of its opponent record, blended as the
// opponents' directions are.
//
// Positions are blended in world coordinates (the game keeps the player relative to the centre
// of its origin segment, which moves along the track), angles the short way round. Steps of
// different scenes (a race start, another vehicle in the preview) are not blended, nor is
// anything that moved further than a step can move anything (a vehicle put back on the track):
// the latest step shows at once.
#pragma once

#include <cstdint>

#include "core/Math.h"

constexpr int blendedOpponents = 6;

// Further than this between two steps is a jump, not motion, in world units: more than twice
// the fastest vehicle's speed per pass (36) with the largest push a contact gives.
constexpr double maxStepTravel = 128.0;

// One game step as the view sees it. Vectors are (x, y, z), y the height, in world coordinates.
struct StepView {
    Vec3 eye;                      // the player's position
    double heading, pitch, roll;   // radians in [0, angleWrap)
    Vec3 opponentPlace[blendedOpponents];
    Vec3 opponentDirection[blendedOpponents];   // direction of travel (any length)
    int32_t scene;                              // steps of different scenes are not blended
};

// The angle a + t (b - a) the short way round, in [0, wrap).
double BlendAngle(double a, double b, double t, double wrap);

// The view t of the way (0 to 1) from from to to, into out (which may be either of them).
void BlendViews(const StepView& from, const StepView& to, float t, StepView* out);
