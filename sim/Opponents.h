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
    char name[opponentNameSize];  // zero-terminated
    GridVec local;        // from the centre of segment; y 20 or 60
    GridVec world;        // segment centre + local
    int32_t segment;      // TrackTable index; only grows
    float speed;          // units per frame along direction, 0..maxSpeed
    float maxSpeed;
    float health;         // below 0 the opponent stops for good
    float choiceBias;     // preference for the first links of a waypoint
    GridVec direction;    // unit vector toward target
    Waypoint* target;     // node of the graph of segment; never null while racing
    int32_t runOut;       // waypoints still driven after finishing; 0 = no longer updated
    int32_t place;        // finishing place, 1 = first; 0 while racing
};

constexpr int opponentTotal = 6;
extern Opponent opponents[opponentTotal];

void PlaceOpponents();
void UpdateOpponent(int index);
