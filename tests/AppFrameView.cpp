// SPDX-License-Identifier: MIT
// The view a frame between passes shows: the player's eye, its orientation and the opponents
// (and the entries that follow them) blended between the last two steps in world coordinates,
// across a change of the origin segment; nothing blended across a race start; the game's state
// never written by the blending.
#include <gtest/gtest.h>

#include <cstring>

#include "app/FrameView.h"
#include "app/Screens.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "sim/Camera.h"
#include "sim/Opponents.h"
#include "sim/Player.h"

namespace {

class FrameViews : public testing::Test {
protected:
    void SetUp() override
    {
        for (TrackSegment& segment : trackTable) segment = TrackSegment{};
        trackTable[4].z = 1280;   // two straight pieces along +z
        trackTable[5].z = 1920;
        player = PlayerState{};
        for (Opponent& opponent : opponents) opponent = Opponent{};
        screenState = screenRace;
        ForgetNotedViews();
    }
    void TearDown() override
    {
        for (TrackSegment& segment : trackTable) segment = TrackSegment{};
        player = PlayerState{};
        for (Opponent& opponent : opponents) opponent = Opponent{};
        ResetDrawList();
        screenState = screenStartup;
    }
    // A step: the player at world z, its position kept from the centre of origin; opponent 0
    // on segment at local z, listed as entry 0.
    static void Step(int32_t origin, double worldZ, double heading, int32_t segment, double localZ)
    {
        player.originSegment = origin;
        player.segment = origin;
        player.position = {10, -20, worldZ - trackTable[origin].z};
        player.heading = heading;
        BuildViewOrientation();
        viewOrigin = {trackTable[origin].x, trackTable[origin].y, trackTable[origin].z};
        opponents[0].segment = segment;
        opponents[0].local = {0, localZ, 20};
        opponents[0].direction = {0, 1, 0};
        drawList[0] = {&meshCatalogue.opponentB[0], segment, 0};
        drawCount = 1;
        NoteRaceView();
    }
};

// The player crosses into the next piece and the origin moves with it: its stored position
// jumps back by 640 units, but the frames in between move on smoothly from where it was.
TEST_F(FrameViews, BlendsInWorldCoordinatesAcrossAnOriginChange)
{
    Step(4, 1779, 0.1, 4, 100);    // z 499 from segment 4
    Step(5, 1799, 0.2, 5, -520);   // z -121 from segment 5: 20 further on
    const PlayerState stepped = player;
    Opponent steppedOpponents[opponentTotal];
    std::memcpy(steppedOpponents, opponents, sizeof opponents);

    struct Case {
        float t;
        double eyeZ;   // from the latest origin, segment 5
        double heading;
        double opponentZ;   // from the opponent's latest segment, 5
    };
    const Case cases[] = {
        {0.0f, -141, 0.1, -540}, {0.5f, -131, 0.15, -530}, {0.75f, -126, 0.175, -525}};
    for (const Case& c : cases) {
        const View& view = FrameView(c.t);
        EXPECT_DOUBLE_EQ(view.eye.z, c.eyeZ) << c.t;
        EXPECT_DOUBLE_EQ(view.eye.x, 10) << c.t;
        EXPECT_NEAR(view.heading, c.heading, 1e-12) << c.t;
        EXPECT_EQ(view.viewOrientation.m[2][0], Orientation(0, 0, c.heading).m[2][0]) << c.t;
        EXPECT_DOUBLE_EQ(view.movers[0].place.z, c.opponentZ) << c.t;
        EXPECT_DOUBLE_EQ(view.drawList[0].place.z, c.opponentZ) << "the entry follows its mover";
        EXPECT_EQ(view.viewOrigin.z, 1920) << "the game's decisions stay the latest step's";
        EXPECT_EQ(view.drawList[0].anchor.z, 1920);
        // The game's own records are as the step left them.
        EXPECT_EQ(std::memcmp(&player, &stepped, sizeof player), 0) << c.t;
        EXPECT_EQ(std::memcmp(opponents, steppedOpponents, sizeof opponents), 0) << c.t;
    }
    const View& latest = FrameView(1.0f);
    EXPECT_EQ(latest.eye.z, stepped.position.z) << "the latest step itself";
    EXPECT_EQ(latest.drawList[0].place.z, -520);
}

// The first frames of a race show the race, not a blend from the selection screen's eye.
TEST_F(FrameViews, NothingIsBlendedAcrossARaceStart)
{
    screenState = screenVehicleSelect;
    Step(4, 0, 0, 0, 0);
    screenState = screenRace;
    Step(4, 1280, 0.3, 4, 100);
    const View& view = FrameView(0.5f);
    EXPECT_EQ(view.eye.z, 0);
    EXPECT_EQ(view.heading, 0.3);
    EXPECT_EQ(view.movers[0].place.z, 100);
}

}   // namespace
