// SPDX-License-Identifier: MIT
// Waypoint navigation: the random generator, the weighted link choice and its stepping past
// occupied candidates, leaving a piece through an exit link (and the cases with no sound way
// on), and the free-space test against the walls.
#include <cmath>

#include "SimFixture.h"
#include "sim/Random.h"

namespace {

// Opponent 0 standing on node w of segment 2 as its reached target, everyone else parked.
void StandOn(Waypoint* w, float bias = 2)
{
    Opponent& o = opponents[0];
    o.segment = startSegment;
    o.local = {double(w->x), double(w->z), double(w->y)};
    SetOpponentWorld(o);
    o.target = w;
    o.choiceBias = bias;
    o.runOut = 4;
    o.place = 0;
    o.speed = 10;
}

// The player high above everything, out of every candidate's reach.
void LiftPlayer() { player.position.y = 1000; }

class NavigationTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        LiftPlayer();
        graph.count = 0;
        graph.Install(startGraph);
    }

    // Node w with n links to distinct nodes on the row ahead; returns w.
    Waypoint* Fan(int n)
    {
        Waypoint* w = graph.Add(-20, 0, 20);
        for (int k = 0; k < n; ++k) {
            GraphFixture::Link(w, graph.Add(-20 + 40 * k, 40, 20));
        }
        graph.Install(startGraph);
        return w;
    }

    int LinkTaken(const Waypoint* w) const
    {
        for (int k = 0; k < w->linkCount; ++k) {
            if (w->links[k] == opponents[0].target) {
                return k;
            }
        }
        return -1;
    }

    inline static GraphFixture graph;
};

TEST(RandomTest, SequenceFollowsTheLinearCongruentialRule)
{
    SeedRandom(1);
    const int seedOne[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int expected : seedOne) {
        EXPECT_EQ(NextRandom(), expected);
    }
    SeedRandom(0);
    EXPECT_EQ(NextRandom(), 38);
    EXPECT_EQ(NextRandom(), 7719);
    SeedRandom(0xFFFFFFFFu);   // the state wraps modulo 2^32: 2531011 - 214013 = 2316998
    EXPECT_EQ(NextRandom(), 35);
}

// With seed 1 the draws are 41, 18467, 6334: for k = 2 and n = 3 (t = 1666) they give
// R = 1708, 3466 and 8001, so links 2, 1 and 0.
TEST_F(NavigationTest, ChoiceFollowsTheDrawnWeight)
{
    Waypoint* w = Fan(3);
    const int expected[] = {2, 1, 0};
    for (int link : expected) {
        StandOn(w);
        ChooseNextWaypoint(0);
        EXPECT_EQ(LinkTaken(w), link);
    }
}

TEST_F(NavigationTest, ChoiceFavoursTheFirstLinksByTheBias)
{
    struct Case {
        int n;
        float bias;
        double shares[4];   // expected share of each link
    };
    // k = 2, n = 3: 5000, 2500 and 834 of the 8334 weights. k = 1.6, n = 4: t = 1562, and the
    // weight 1563 still gives link 3. n = 1: always link 0.
    const Case cases[] = {
        {3, 2.0f, {5000 / 8334.0, 2500 / 8334.0, 834 / 8334.0, 0}},
        {4,
         1.6f,
         {(10000 - 6250) / 8438.0, (6250 - 3125) / 8438.0, (3125 - 2083) / 8438.0,
          (2083 - 1562) / 8438.0}},
        {1, 2.0f, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        graph.count = 0;
        Waypoint* w = Fan(c.n);
        int counts[4] = {};
        const int draws = 40000;
        SeedRandom(7);
        for (int d = 0; d < draws; ++d) {
            StandOn(w, c.bias);
            ChooseNextWaypoint(0);
            const int link = LinkTaken(w);
            ASSERT_GE(link, 0) << "n " << c.n;
            ASSERT_LT(link, c.n) << "n " << c.n;
            ++counts[link];
        }
        for (int k = 0; k < c.n; ++k) {
            // The remainder of the draw favours low weights a little (32768 is no multiple of
            // the weight range), hence the wide margin.
            EXPECT_NEAR(counts[k] / double(draws), c.shares[k], 0.03)
                << "n " << c.n << " link " << k;
        }
    }
}

// Seed 1 picks link 2 first. The player on it moves the choice on to 0 (wrapping); each other
// opponent on the segment standing at the candidate or heading for it moves it on once more,
// in opponent order, and earlier opponents are not looked at again.
TEST_F(NavigationTest, StepsPastCandidatesThePlayerOrOtherOpponentsOccupy)
{
    Waypoint* w = Fan(3);
    Waypoint* link0 = w->links[0];
    Waypoint* link1 = w->links[1];
    Waypoint* link2 = w->links[2];
    struct Case {
        const char* what;
        bool playerOnLink2;
        Waypoint* opponent1Target;
        Waypoint* opponent2At;
        int opponent2Segment;
        Waypoint* expected;
    };
    const Case cases[] = {
        {"free", false, nullptr, nullptr, startSegment, link2},
        {"player on the candidate wraps to the first link", true, nullptr, nullptr, startSegment,
         link0},
        {"then an opponent standing there", true, nullptr, link0, startSegment, link1},
        {"one on another segment does not count", true, nullptr, link0, startSegment + 1, link0},
        {"an opponent heading for the candidate", false, link2, nullptr, startSegment, link0},
        {"earlier opponents are not looked at again", true, link1, link0, startSegment, link1},
    };
    for (const Case& c : cases) {
        ParkOpponents();
        SeedRandom(1);
        StandOn(w);
        if (c.playerOnLink2) {
            player.position = {double(link2->x) + 5, link2->y - 80.0 + 10, double(link2->z) - 5};
        } else {
            LiftPlayer();
        }
        if (c.opponent1Target != nullptr) {
            opponents[1].segment = startSegment;
            opponents[1].target = c.opponent1Target;
        }
        if (c.opponent2At != nullptr) {
            opponents[2].segment = c.opponent2Segment;
            opponents[2].local = {c.opponent2At->x + 10.0, c.opponent2At->z - 10.0,
                                  double(c.opponent2At->y)};
        }
        ChooseNextWaypoint(0);
        EXPECT_EQ(opponents[0].target, c.expected) << c.what;
        EXPECT_EQ(opponents[0].segment, startSegment) << c.what;
    }
}

// The player's point the choice looks at is the one before this update's push.
TEST_F(NavigationTest, ChoiceUsesTheGivenPlayerPoint)
{
    Waypoint* w = Fan(3);
    StandOn(w);
    const Waypoint* link2 = w->links[2];
    ChooseNextWaypoint(0, GridVec{double(link2->x), double(link2->z), double(link2->y)});
    EXPECT_EQ(opponents[0].target, w->links[0]);
}

class ExitTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        next.count = 0;
        next.AddAllCells({20, 60});
        next.Install(straightGraph);
    }

    inline static GraphFixture next;
};

// A reached border node with only an exit link: the opponent moves into the next segment, at
// the node facing it across the border, on its own level, with local shifted by one square.
TEST_F(ExitTest, ExitLinkCrossesIntoTheNextSegment)
{
    struct Case {
        int x, z, y;
        int newX, newZ;
        double shiftX, shiftZ;
    };
    const Case cases[] = {
        {300, 20, 20, -300, 20, -640, 0},   {-300, -60, 60, 300, -60, 640, 0},
        {100, 300, 20, 100, -300, 0, -640}, {-140, -300, 60, -140, 300, 0, 640},
        {300, 300, 20, -300, 300, -640, 0},   // a corner: x is tested first
    };
    for (const Case& c : cases) {
        graph.count = 0;
        Waypoint* w = graph.Add(c.x, c.z, c.y);
        GraphFixture::Link(w, nullptr);
        graph.Install(startGraph);
        StandOn(w);
        opponents[0].local.x += 3;
        ChooseNextWaypoint(0);
        const Opponent& o = opponents[0];
        ASSERT_NE(o.target, nullptr);
        EXPECT_EQ(o.segment, startSegment + 1);
        EXPECT_EQ(o.target, FindWaypoint(&waypointGraphs[straightGraph], c.newX, c.newZ, c.y));
        EXPECT_DOUBLE_EQ(o.local.x, c.x + 3 + c.shiftX) << c.x << "," << c.z;
        EXPECT_DOUBLE_EQ(o.local.z, c.z + c.shiftZ) << c.x << "," << c.z;
        EXPECT_EQ(o.runOut, 4);
    }
}

// Where the choice has no sound way on, the opponent stops at the node it reached: it keeps
// that node as its target, stays on its segment and is no longer updated.
TEST_F(ExitTest, OpponentStopsWhereThereIsNoWayOn)
{
    struct Case {
        const char* what;
        int x, z, y;
        bool exitLink;   // else the node has no links at all
        bool nextIsGuard;
        bool nextLacksNode;
    };
    const Case cases[] = {
        {"dead end", 20, 20, 20, false, false, false},
        {"exit from a node on no border", 100, 100, 20, true, false, false},
        {"exit into the guard after the end piece", 300, 20, 20, true, true, false},
        {"no node facing it in the next segment", 300, 20, 60, true, false, true},
    };
    for (const Case& c : cases) {
        graph.count = 0;
        Waypoint* w = graph.Add(c.x, c.z, c.y);
        if (c.exitLink) {
            GraphFixture::Link(w, nullptr);
        }
        graph.Install(startGraph);
        next.count = 0;
        next.AddAllCells({c.nextLacksNode ? 20 : 60});
        next.Install(straightGraph);
        const TrackSegment saved = trackTable[startSegment + 1];
        if (c.nextIsGuard) {
            trackTable[startSegment + 1] = Guard();
        }
        StandOn(w);
        const GridVec local = opponents[0].local;
        ChooseNextWaypoint(0);
        trackTable[startSegment + 1] = saved;

        const Opponent& o = opponents[0];
        EXPECT_EQ(o.target, w) << c.what;
        EXPECT_EQ(o.segment, startSegment) << c.what;
        EXPECT_DOUBLE_EQ(o.local.x, local.x) << c.what;
        EXPECT_DOUBLE_EQ(o.local.z, local.z) << c.what;
        EXPECT_EQ(o.runOut, 0) << c.what;

        const GridVec before = o.local;
        UpdateOpponent(0);
        EXPECT_DOUBLE_EQ(o.local.z, before.z) << c.what;
    }
}

// Stepping past an occupied candidate can land on an exit link: it is taken as an exit.
TEST_F(ExitTest, SteppingOntoAnExitLinkTakesTheExit)
{
    Waypoint* w = graph.Add(-20, 300, 20);
    Waypoint* ahead = graph.Add(-20, 260, 20);   // link 0
    GraphFixture::Link(w, ahead);
    GraphFixture::Link(w, nullptr);   // link 1, the exit
    graph.Install(startGraph);
    SeedRandom(1000);   // first draw 3304: weight 5805 for n = 2, k = 2, so link 0
    StandOn(w);
    opponents[1].segment = startSegment;
    opponents[1].local = {-20, 262, 20};   // standing on link 0
    ChooseNextWaypoint(0);
    const Opponent& o = opponents[0];
    EXPECT_EQ(o.segment, startSegment + 1);
    EXPECT_EQ(o.target, FindWaypoint(&waypointGraphs[straightGraph], -20, -300, 20));
    EXPECT_DOUBLE_EQ(o.local.z, 300 - 640);
}

TEST_F(NavigationTest, DirectionToTargetIsAUnitVectorOrZero)
{
    Waypoint* w = graph.Add(60, 40, 60);
    graph.Install(startGraph);
    Opponent o{};
    o.local = {20, 10, 60};
    o.target = w;
    GridVec d = DirectionToTarget(&o);
    EXPECT_DOUBLE_EQ(d.x, 0.8);
    EXPECT_DOUBLE_EQ(d.z, 0.6);
    EXPECT_DOUBLE_EQ(d.y, 0);

    o.local = {60, 40, 60};   // on the target
    d = DirectionToTarget(&o);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.z, 0);
    EXPECT_EQ(d.y, 0);
    o.target = nullptr;
    d = DirectionToTarget(&o);
    EXPECT_EQ(d.x, 0);
}

class BlockedTest : public SimTest {
protected:
    inline static GraphFixture cells;
};

// The free-space test of points of the player's segment against the graph's nodes.
TEST_F(BlockedTest, CellsMarginsAndLevels)
{
    struct Node {
        int x, z, y;
    };
    struct Case {
        const char* what;
        double x, z, y;
        std::initializer_list<Node> nodes;
        int expected;
    };
    const Case cases[] = {
        {"solid cell, no open neighbour", 15, -20, 60, {}, 1},
        {"east neighbour open: the wall stops short by half the height",
         15,
         -20,
         60,
         {{60, -20, 20}},
         0},
        {"an open neighbour on the upper level does not count", 15, -20, 60, {{60, -20, 60}}, 1},
        {"height 40.9 tests the lower level", -20, -20, 40.9, {{-20, -20, 20}}, 0},
        {"height 41 tests the upper level", -20, -20, 41, {{-20, -20, 20}}, 1},
        {"x = -1 lies in cell -20, inside its square", -1, -1, 10, {}, 1},
        {"x = 1 lies in cell 20", 1, 1, 10, {{-20, -20, 20}}, 1},
        {"x = 0 is cell -20 but on the edge of its square", 0, 0, 10, {}, 0},
        {"x = 330 lies beyond the segment", 330, 0, 10, {}, 0},
        {"x = -319.5 truncates into the border cell -300", -319.5, -1, 10, {}, 1},
        {"x = -340 is the border cell too, outside its square", -340, -1, 10, {}, 0},
        {"free cell", -100, 100, 10, {{-100, 100, 20}}, 0},
        {"beside the opening in the grid's edge", 316, 60, 10, {}, 0},
        {"beside the grid's closed edge", 316, 20, 10, {}, 1},
    };
    for (const Case& c : cases) {
        cells.count = 0;
        for (const Node& n : c.nodes) {
            cells.Add(n.x, n.z, n.y);
        }
        cells.Install(startGraph);
        EXPECT_EQ(IsBlocked(c.x, c.z, c.y), c.expected) << c.what;
    }
}

TEST_F(BlockedTest, NeighbourOutsideTheGridIsOpenOnlyAtTheGaps)
{
    cells.count = 0;
    cells.Add(-20, 100, 20);
    cells.Install(startGraph);
    const WaypointGraph* g = &waypointGraphs[startGraph];
    struct Case {
        int x, z, expected;
    };
    const Case cases[] = {{340, 60, 1},   {-340, -60, 1}, {340, 20, 0},  {60, 340, 1},
                          {-60, -340, 1}, {100, 340, 0},  {-20, 100, 1}, {-20, 140, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsNeighbourOpen(g, c.x, c.z), c.expected) << c.x << "," << c.z;
    }
}

// The same test for a point of any segment, as the opponents' checks use it: it reads that
// segment's graph, whatever segment the player is on.
TEST_F(BlockedTest, AnySegmentIsJudgedByItsOwnGraph)
{
    cells.count = 0;
    cells.Add(-20, -20, 20);
    cells.Install(startGraph);   // the player's segment: one free cell in a solid square
    EXPECT_EQ(IsBlocked(-20, -20, 10), 0);
    EXPECT_EQ(IsBlocked(100, 100, 10), 1);
    EXPECT_EQ(IsBlockedOnSegment(startSegment, 100, 100, 10), 1);
    EXPECT_EQ(IsBlockedOnSegment(startSegment + 1, 100, 100, 10), 0);   // the open straight
    EXPECT_EQ(IsBlockedOnSegment(endSegment + 1, 100, 100, 10), 1);     // a guard: solid
    EXPECT_EQ(player.segment, startSegment);
}

// A player who strays onto a record without a graph meets walls everywhere in it, so the wall
// crash turns the vehicle back into the level.
TEST_F(BlockedTest, SegmentWithoutAGraphIsSolid)
{
    player.segment = endSegment + 1;
    EXPECT_EQ(IsBlocked(0, -1, 30), 1);
    EXPECT_EQ(IsBlocked(400, 0, 30), 0);   // still beyond the segment
    player.segment = trackTableSize + 5;   // and past the table
    EXPECT_EQ(IsBlocked(0, -1, 30), 1);
}

}   // namespace
