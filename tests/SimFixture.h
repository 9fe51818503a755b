// SPDX-License-Identifier: MIT
// Test support for the simulation and the camera: small tracks and waypoint graphs written
// straight into TrackTable and waypointGraphs, a player in a known state, and opponents parked
// out of the way, on the recording platform.
#pragma once

#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "app/Screens.h"
#include "content/TrackTable.h"
#include "content/Waypoints.h"
#include "platform/recording/Recording.h"
#include "sim/Camera.h"
#include "sim/Driving.h"
#include "sim/Mouse.h"
#include "sim/Navigation.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "sim/RaceEffects.h"
#include "sim/Random.h"

constexpr int straightType = 2;    // the straight along z
constexpr int straightGraph = 3;   // its graph travelled toward +z; the end piece's too
constexpr int startGraph = 36;

// A graph under construction; Install makes it graph number index.
struct GraphFixture {
    Waypoint nodes[maxGraphNodes];
    int count = 0;

    Waypoint* Add(int x, int z, int y)
    {
        Waypoint& node = nodes[count++];
        node = Waypoint{x, z, y, 100, {}, 0};
        return &node;
    }

    // Adds every cell of the 16 x 16 grid on the given levels (20, 60 or both).
    void AddAllCells(std::initializer_list<int> levels)
    {
        for (int z = -300; z <= 300; z += 40) {
            for (int x = -300; x <= 300; x += 40) {
                for (int y : levels) {
                    Add(x, z, y);
                }
            }
        }
    }

    // Links every node to the node 40 ahead along +z on its own level; the last row's link is
    // an exit link.
    void LinkAllAhead()
    {
        const WaypointGraph graph{nodes, count};
        for (int k = 0; k < count; ++k) {
            Waypoint& node = nodes[k];
            node.linkCount = 0;
            Link(&node, FindWaypoint(&graph, node.x, node.z + 40, node.y));
        }
    }

    // A link from one node to another; null stands for an exit link.
    static void Link(Waypoint* from, Waypoint* to) { from->links[from->linkCount++] = to; }

    void Install(int index) { waypointGraphs[index] = WaypointGraph{nodes, count}; }
};

inline TrackSegment Guard() { return TrackSegment{guardType, -1, {0, 0, 0}, {0, 0, 0}, 0, 0, 0}; }

// A level of pieceCount straights along +z: guards 0 and 1, the start piece 2 at the world
// origin, the straights 3 .. pieceCount + 2, the end piece, two guards; every other record a
// guard. Returns the end piece's record.
inline int BuildStraightLevel(int pieceCount)
{
    for (TrackSegment& segment : trackTable) {
        segment = Guard();
    }
    trackTable[0].nextDir = trackTable[1].nextDir = {0, 0, 1};
    trackTable[startSegment] = {startPieceType, startGraph, {0, 0, 1}, {0, 0, -1}, 0, 0, 0};
    int record = startSegment + 1;
    for (int piece = 0; piece < pieceCount; ++piece, ++record) {
        trackTable[record] = {straightType,
                              straightGraph,
                              {0, 0, 1},
                              {0, 0, -1},
                              0,
                              0,
                              trackSquare * (record - startSegment)};
    }
    trackTable[record] = {endPieceType,
                          straightGraph,
                          {0, 0, 0},
                          {0, 0, -1},
                          0,
                          0,
                          trackSquare * (record - startSegment)};
    return record;
}

inline void ClearGraphs()
{
    for (WaypointGraph& graph : waypointGraphs) {
        graph = WaypointGraph{nullptr, 0};
    }
}

// Opponents far away, stopped and without a target: they touch nothing.
inline void ParkOpponents()
{
    for (int i = 0; i < opponentTotal; ++i) {
        Opponent& opponent = opponents[i];
        opponent = Opponent{};
        opponent.segment = 0;
        opponent.local = opponent.world = {100000.0 + 1000 * i, 100000, 20};
        opponent.maxSpeed = 30;
        opponent.health = 100;
        opponent.choiceBias = 2;
        opponent.target = nullptr;
    }
}

// The player as StartRace leaves it, on vehicle 0, facing +z with forward already set.
inline void ResetPlayer(int vehicle = 0)
{
    player = PlayerState{};
    player.vehicle = vehicle;
    player.segment = player.originSegment = startSegment;
    player.health = vehicleTable[vehicle].initialHealth;
    player.forward = {0, 0, 1};
}

// The common set-up: recording platform reset, vehicle table, an open straight level of
// pieceCount straights (both graphs with every cell on both levels, each linked to the one ahead
// along +z), the player at the start,
// opponents parked, the race running on level 1.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRecordingPlatform();
        FillVehicleTable();
        ClearGraphs();
        openGraph.count = 0;
        openGraph.AddAllCells({20, 60});
        openGraph.LinkAllAhead();
        openGraph.Install(startGraph);
        openGraph.Install(straightGraph);
        endSegment = BuildStraightLevel(6);
        mouseState.centreX = 320;
        mouseState.centreY = 240;
        ResetRaceState();
        ResetPlayer();
        ParkOpponents();
        SetRecordedCursor(320, 240);
        screenState = screenRace;
        menuIndex = 0;
        levelNumber = 1;
        SeedRandom(1);
    }

    void TearDown() override { ClearGraphs(); }

    static GridVec WorldPoint() { return PlayerGridPoint(); }

    inline static GraphFixture openGraph;
    int endSegment = 0;
};
