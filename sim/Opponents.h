// SPDX-License-Identifier: MIT
// The six computer-driven opponents: their records, the start grid and the per-frame update.
#pragma once

#include <cstdint>

#include "content/Waypoints.h"

constexpr int opponentNameSize = 16;

// A vector in the opponents' order: x, z (horizontal), then y (height).
struct GridVec {
    double x, z, y;
};

struct Opponent {
    char name[opponentNameSize];   // zero-terminated
    GridVec local;                 // from the centre of segment; y 20 or 60
    GridVec world;                 // segment centre + local
    int32_t segment;               // TrackTable index; only grows
    float speed;                   // units per frame along direction, 0..maxSpeed
    float maxSpeed;
    float health;        // below 0 the opponent stops for good
    float choiceBias;    // preference for the first links of a waypoint
    GridVec direction;   // unit vector toward target
    Waypoint* target;    // node of the graph of segment; null only if placing found none
    int32_t runOut;      // waypoints still driven after finishing; 0 = no longer updated
    int32_t place;       // finishing place, 1 = first; 0 while racing
};

constexpr int opponentTotal = 6;
extern Opponent opponents[opponentTotal];

// Lines the six opponents up on the start piece (segment 2), heading for their first targets.
// An opponent whose first target the start piece's graph lacks gets no target and stays put.
void PlaceOpponents();
// One frame of opponent index: move, contacts with the player and the other opponents, speed,
// and the next target once the current one is reached. Opponents without a target, run out
// (runOut 0) or destroyed (health below 0) are left alone.
void UpdateOpponent(int index);
// world = centre of the opponent's segment + local.
void SetOpponentWorld(Opponent& opponent);
