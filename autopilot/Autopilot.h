// SPDX-License-Identifier: MIT
// The autopilot: a driver for the player's vehicle that has only what a player has. It reads the
// race (the player's state, the track and its waypoint graphs) and answers through the
// platform's virtual keys and mouse, which the game then reads into the pass's driving command
// like a player's.
//
// Its line: the free cells of the waypoint graphs of every piece from the start piece to the
// end piece, joined across the piece borders, searched for the shortest way to the finish that
// keeps a margin from the walls; then smoothed, with a speed for every point that the vehicle
// can still steer at, lowered ahead of curves by the distance it needs to brake.
#pragma once

#include <cstdint>

struct AutopilotPoint {
    double x, z;         // world position, track units
    double distance;     // along the line from its first point
    double speedLimit;   // units per frame the vehicle may have here
    int32_t segment;     // TrackTable index of the piece the point lies on
};

// The planned line: autopilotLine[0 .. autopilotPointCount), from the start piece to beyond
// the finish line on the end piece. Empty before the first plan and when no way was found.
constexpr int maxAutopilotPoints = 4096;
extern AutopilotPoint autopilotLine[maxAutopilotPoints];
extern int32_t autopilotPointCount;

// Plans the line for the track in TrackTable and the player's vehicle. DriveAutopilot calls it
// itself whenever either differs from the last plan; it allocates nothing.
void PlanAutopilotLine();

// One pass of driving, before the driving command is read (ApplyDrivingKeys): holds or
// releases every driving key and moves the mouse. Cruises at eye height 40, between the two
// levels the opponents drive on, so it touches none of them.
void DriveAutopilot();

// Releases every key the autopilot may hold.
void ReleaseAutopilotKeys();
