// SPDX-License-Identifier: MIT
// The player's vehicle: the vehicle table, the player's state, the driving keys, mouse
// steering and the per-frame move.
#pragma once

#include <cstdint>

#include "core/Math.h"

struct VehicleParams {
    float maxSpeed;        // units per frame; also the steering and damage divisor, bar scale
    float initialHealth;   // health at the start of each level; health bar scale
    float agility;         // steering factor at standstill
};

constexpr int vehicleCount = 4;
extern VehicleParams vehicleTable[vehicleCount];

struct PlayerState {
    Vec3 position;    // (x, y, z) from the centre of originSegment; eye height is y + 80
    double heading;   // radians in [0, 6.283184); 0 looks along +z, growing turns right
    double pitch;     // [0, 0.785398] down or [5.497786, 6.283184) up
    double roll;
    double speed;        // signed units per frame along forward
    double shownSpeed;   // speed after this frame's race events, before friction
    double health;
    int32_t vehicle;         // row of vehicleTable
    int32_t segment;         // TrackTable index the player is in
    int32_t originSegment;   // TrackTable index whose centre is the origin of position
    Vec3 forward;            // unit direction of view and motion (row 2 of the view orientation)
};

extern PlayerState player;


constexpr double eyeHeightOffset = 80;   // eye height above the floor is position.y + 80
