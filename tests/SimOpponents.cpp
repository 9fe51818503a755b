// SPDX-License-Identifier: MIT
// The opponents: the start grid, the per-frame move and its contacts with the player and with
// each other, braking by the turn at a waypoint, finishing places and the run-out.
#include <cmath>
#include <cstring>

#include "AppCalls.h"
#include "SimFixture.h"

namespace {

constexpr double pi = 3.14159265358979;

class OpponentTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        player.position.y = 1000;   // out of every opponent's way unless a test moves it
    }

    // Opponent index on segment with the given local point, heading for target along direction.
    static Opponent& Put(int index, int segment, GridVec local, Waypoint* target, GridVec direction,
                         float speed, float maxSpeed = 30)
    {
        Opponent& o = opponents[index];
        o.segment = segment;
        o.local = local;
        SetOpponentWorld(o);
        o.target = target;
        o.direction = direction;
        o.speed = speed;
        o.maxSpeed = maxSpeed;
        o.health = 100;
        o.choiceBias = 2;
        o.runOut = 4;
        o.place = 0;
        return o;
    }

    static Waypoint* Node(int segment, int x, int z, int y)
    {
        return FindWaypoint(SegmentGraph(segment), x, z, y);
    }
};

TEST_F(OpponentTest, PlacingLinesUpTheRosterOnTheStartPiece)
{
    struct Row {
        const char* name;
        GridVec local;
        int targetZ;
        float maxSpeed, choiceBias, health;
    };
    const Row roster[opponentTotal] = {
        {"FIREWALKER", {-20, 260, 20}, 300, 30, 2, 100},
        {"SNOWHOPPER", {-60, 180, 60}, 220, 32, 2, 100},
        {"FOGEATER", {-20, 180, 20}, 220, 25, 2, 100},
        {"RAINDANCER", {-60, 260, 60}, 300, 33, 3, 90},
        {"SUNTOUCHER", {-20, 100, 20}, 140, 28, 1.6f, 100},
        {"MASCHINEDREAMER", {-60, 100, 60}, 140, 30, 2, 100},
    };
    for (Opponent& o : opponents) {   // what a previous level left behind
        std::memset(&o, 0x5A, sizeof o);
    }
    trackTable[startSegment].x = 1280;   // placing is relative to the start piece's centre
    PlaceOpponents();
    for (int i = 0; i < opponentTotal; ++i) {
        const Opponent& o = opponents[i];
        const Row& r = roster[i];
        EXPECT_STREQ(o.name, r.name);
        EXPECT_EQ(o.segment, startSegment);
        EXPECT_DOUBLE_EQ(o.local.x, r.local.x);
        EXPECT_DOUBLE_EQ(o.local.z, r.local.z);
        EXPECT_DOUBLE_EQ(o.local.y, r.local.y);
        EXPECT_DOUBLE_EQ(o.world.x, 1280 + r.local.x);
        EXPECT_DOUBLE_EQ(o.world.z, r.local.z);
        ASSERT_NE(o.target, nullptr) << r.name;
        EXPECT_EQ(o.target->x, int(r.local.x));
        EXPECT_EQ(o.target->z, r.targetZ);
        EXPECT_EQ(o.target->y, int(r.local.y));
        EXPECT_DOUBLE_EQ(o.direction.z, 1);
        EXPECT_DOUBLE_EQ(o.direction.x, 0);
        EXPECT_DOUBLE_EQ(o.direction.y, 0);
        EXPECT_EQ(o.speed, 0);
        EXPECT_EQ(o.maxSpeed, r.maxSpeed);
        EXPECT_EQ(o.choiceBias, r.choiceBias);
        EXPECT_EQ(o.health, r.health);
        EXPECT_EQ(o.runOut, 4);
        EXPECT_EQ(o.place, 0);
    }
}

// A level whose start piece has no usable graph leaves the opponents without targets: they are
// placed, block the way, and are never updated.
TEST_F(OpponentTest, OpponentsWithoutATargetStayPut)
{
    const int startGraphs[] = {-1, graphCount, startGraph};
    for (int graphIndex : startGraphs) {
        trackTable[startSegment].graphIndex = graphIndex;
        waypointGraphs[startGraph] = WaypointGraph{nullptr, 0};   // an empty (refused) graph
        PlaceOpponents();
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < opponentTotal; ++i) {
                UpdateOpponent(i);
            }
        }
        for (const Opponent& o : opponents) {
            EXPECT_EQ(o.target, nullptr) << "graph " << graphIndex;
            EXPECT_EQ(o.speed, 0) << "graph " << graphIndex;
        }
        EXPECT_DOUBLE_EQ(opponents[0].local.z, 260) << "graph " << graphIndex;
    }
    UpdateOpponent(-1);   // indexes outside the six are ignored
    UpdateOpponent(opponentTotal);
}

// Opponent 0 accelerates by 1.5 per frame from 260: 260, 261.5, 264.5, 269, 275, 282.5. Within
// 20 of its target (z 300) it picks the next one: across the border into segment 3.
TEST_F(OpponentTest, ReachingTheFirstTargetPicksTheNextOne)
{
    PlaceOpponents();
    const double expectedZ[] = {260, 261.5, 264.5, 269, 275};
    for (double z : expectedZ) {
        UpdateOpponent(0);
        EXPECT_DOUBLE_EQ(opponents[0].local.z, z);
        EXPECT_EQ(opponents[0].segment, startSegment);
    }
    UpdateOpponent(0);
    const Opponent& o = opponents[0];
    EXPECT_EQ(o.segment, startSegment + 1);
    EXPECT_EQ(o.target, Node(startSegment + 1, -20, -300, 20));
    EXPECT_DOUBLE_EQ(o.local.z, 282.5 - 640);
    EXPECT_DOUBLE_EQ(o.world.z, 282.5);
    EXPECT_FLOAT_EQ(o.speed, 10.5);   // 9 after the frame's 1.5, and 1.5 more going straight on
}

// At speed 30 (maxSpeed 30) into the player: the opponent takes its move back and pushes the
// player 30 along its direction; both lose 13; the opponent starts again from 1.5.
TEST_F(OpponentTest, RunningIntoThePlayerPushesItAndCostsBoth)
{
    Opponent& o = Put(0, startSegment, {-20, 100, 20}, Node(startSegment, -20, 300, 20), {0, 1, 0},
                      30);
    player.position = {-20, 20 - 80.0, 140};   // the opponent's move ends 10 short of the player
    drawCount = 0;
    UpdateOpponent(0);
    EXPECT_DOUBLE_EQ(o.local.z, 100);
    EXPECT_DOUBLE_EQ(o.world.z, 100);
    EXPECT_DOUBLE_EQ(player.position.z, 170);
    EXPECT_DOUBLE_EQ(player.position.x, -20);
    EXPECT_DOUBLE_EQ(player.position.y, -60);
    EXPECT_DOUBLE_EQ(player.health, 100 - 13);
    EXPECT_FLOAT_EQ(o.health, 100 - 13);
    EXPECT_FLOAT_EQ(o.speed, 1.5);
    EXPECT_EQ(player.segment, startSegment);
    EXPECT_EQ(drawCount, 12);   // the push ran the camera
    EXPECT_EQ(screenState, screenRace);
}

// A push that carries the player onto the finish line ends the race in that push.
TEST_F(OpponentTest, PushOverTheFinishLineEndsTheRace)
{
    const int end = endSegment;
    player.segment = player.originSegment = end;
    player.position = {-20, 20 - 80.0, -10};
    Opponent& o = Put(0, end, {-20, -30, 20}, Node(end, -20, 300, 20), {0, 1, 0}, 10, 20);
    UpdateOpponent(0);
    ApplyRaceEffects();
    EXPECT_DOUBLE_EQ(player.position.z, 0);
    EXPECT_DOUBLE_EQ(player.health, 100 - 6.5);
    EXPECT_EQ(screenState, screenNextLevel);
    EXPECT_EQ(RecordedEffects(), (Effects{"mode 16 full", "stop", "sound WAVE\\NEXT.WAV 2001"}));
    EXPECT_FLOAT_EQ(o.speed, 1.5);
}

// Opponent 1 moves 15 into opponent 0: it is put back and stopped, and opponent 0 is shoved on
// by half its own speed. Others are judged against opponent 1's point as it then stands.
TEST_F(OpponentTest, RunningIntoAnotherOpponentStopsItAndShovesTheOther)
{
    struct Case {
        const char* what;
        double thirdZ;
        double thirdZAfter;
    };
    const Case cases[] = {
        {"a third one touching the put-back point is shoved too", 175, 177},
        {"a third one touching only the moved point is not", 190, 190},
    };
    for (const Case& c : cases) {
        ParkOpponents();
        Waypoint* far = Node(startSegment, -20, 300, 20);
        Opponent& ahead = Put(0, startSegment, {-20, 200, 20}, far, {0, 1, 0}, 10);
        Opponent& mover = Put(1, startSegment, {-20, 170, 20}, far, {0, 1, 0}, 15);
        Opponent& third = Put(2, startSegment, {-20, c.thirdZ, 20}, far, {0, 1, 0}, 4);
        third.runOut = 0;   // stopped ones are shoved all the same
        UpdateOpponent(1);
        EXPECT_DOUBLE_EQ(mover.local.z, 170) << c.what;
        EXPECT_FLOAT_EQ(mover.speed, 1.5) << c.what;
        EXPECT_DOUBLE_EQ(ahead.local.z, 205) << c.what;
        EXPECT_DOUBLE_EQ(ahead.world.z, 205) << c.what;
        EXPECT_DOUBLE_EQ(third.local.z, c.thirdZAfter) << c.what;
        EXPECT_DOUBLE_EQ(third.world.z, c.thirdZAfter) << c.what;
    }
}

// At a waypoint the opponent brakes to a limit set by the whole degrees of the turn to the next
// target (truncated): below 20 full speed, then /1.2, /1.5, /2 and /4.
TEST_F(OpponentTest, BrakesByTheTurnToTheNextTarget)
{
    struct Case {
        double degrees;
        float limit;
    };
    const Case cases[] = {
        {0, 30},    {19.9, 30}, {20.1, 25}, {44.9, 25},  {45.5, 20},
        {59.9, 20}, {60.2, 15}, {89.9, 15}, {90.2, 7.5}, {180, 7.5},
    };
    Waypoint* w = Node(startSegment, -20, 100, 20);   // links to (-20, 140): a turn toward +z
    for (const Case& c : cases) {
        const double a = c.degrees * pi / 180;
        const GridVec before = {std::sin(a), std::cos(a), 0};
        // Arrive exactly on w at speed 30 along the old direction.
        Opponent& o = Put(0, startSegment, {-20 - 30 * before.x, 100 - 30 * before.z, 20}, w,
                          before, 30);
        UpdateOpponent(0);
        EXPECT_EQ(o.target, Node(startSegment, -20, 140, 20)) << c.degrees;
        EXPECT_FLOAT_EQ(o.speed, c.limit) << c.degrees;
    }
    // Below the limit the speed still grows by 1.5, up to the limit.
    const double a = 50 * pi / 180;
    Opponent& o = Put(0, startSegment, {-20 - 10 * std::sin(a), 100 - 10 * std::cos(a), 20}, w,
                      {std::sin(a), std::cos(a), 0}, 10);
    UpdateOpponent(0);
    EXPECT_FLOAT_EQ(o.speed, 13);
    // A direction with no horizontal part gives no angle: counted as a straight on.
    Opponent& rising = Put(0, startSegment, {-20, 100, -10}, w, {0, 0, 1}, 30);
    UpdateOpponent(0);
    EXPECT_FLOAT_EQ(rising.speed, 30);
}

// Finishing: reaching a node of the finish row (z 20) on the end piece gives the next place.
TEST_F(OpponentTest, FinishRowOnTheEndPieceGivesPlaces)
{
    struct Case {
        const char* what;
        bool onEndPiece;
        int targetZ;
        int finishedBefore;
        int placeBefore;
        int expectedPlace;
        int expectedFinished;
        int expectedRunOut;
    };
    const Case cases[] = {
        {"first across", true, 20, 0, 0, 1, 1, 3},
        {"second across", true, 20, 1, 0, 2, 2, 3},
        {"another row of the end piece", true, 60, 1, 0, 0, 1, 4},
        {"the same row on another piece", false, 20, 0, 0, 0, 0, 4},
        {"a finished one crossing the row again keeps its place", true, 20, 2, 1, 1, 2, 3},
    };
    for (const Case& c : cases) {
        const int segment = c.onEndPiece ? endSegment : endSegment - 1;
        Waypoint* target = Node(segment, 20, c.targetZ, 20);
        Opponent& o = Put(3, segment, {20, c.targetZ - 10.0, 20}, target, {0, 1, 0}, 0);
        o.place = c.placeBefore;
        finishedCount = c.finishedBefore;
        UpdateOpponent(3);
        EXPECT_EQ(o.place, c.expectedPlace) << c.what;
        EXPECT_EQ(finishedCount, c.expectedFinished) << c.what;
        EXPECT_EQ(o.runOut, c.expectedRunOut) << c.what;
    }
}

// After finishing the opponent drives three more waypoints and stops for good at the third.
TEST_F(OpponentTest, RunsOutThreeWaypointsAfterTheFinish)
{
    const int end = endSegment;
    Opponent& o = Put(0, end, {-20, -100, 20}, Node(end, -20, -60, 20), {0, 1, 0}, 0);
    int frames = 0;
    while (o.runOut > 0 && frames < 200) {
        UpdateOpponent(0);
        ++frames;
    }
    ASSERT_EQ(o.runOut, 0);
    EXPECT_EQ(o.place, 1);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_LT(std::fabs(o.local.z - 140), 20);   // stopped at the third waypoint after z 20
    const GridVec stopped = o.local;
    for (int frame = 0; frame < 5; ++frame) {
        UpdateOpponent(0);
    }
    EXPECT_DOUBLE_EQ(o.local.z, stopped.z);
}

TEST_F(OpponentTest, OnlyHealthBelowZeroStopsAnOpponent)
{
    struct Case {
        float health;
        double expectedZ;
    };
    const Case cases[] = {{-0.5f, 100}, {0, 110}, {0.5f, 110}};
    for (const Case& c : cases) {
        Opponent& o = Put(0, startSegment, {-20, 100, 20}, Node(startSegment, -20, 300, 20),
                          {0, 1, 0}, 10);
        o.health = c.health;
        UpdateOpponent(0);
        EXPECT_DOUBLE_EQ(o.local.z, c.expectedZ) << c.health;
    }
}

}   // namespace
