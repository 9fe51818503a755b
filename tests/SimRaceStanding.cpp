// SPDX-License-Identifier: MIT
// Where the player stands: the place among the seven from the race's own records, and the race
// clock read as minutes, seconds and hundredths.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "content/TrackTable.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/RaceStanding.h"

namespace {

// A straight track along +z: segments 2 to 9 with centres 640 apart, each leading to the next.
void LayStraightTrack()
{
    for (int s = 0; s < trackTableSize; ++s) trackTable[s] = TrackSegment{};
    for (int s = startSegment; s < 10; ++s) {
        trackTable[s].type = 2;
        trackTable[s].z = (s - startSegment) * trackSquare;
        trackTable[s].nextDir = Vec3{0, 0, 1};
        trackTable[s].prevDir = Vec3{0, 0, -1};
    }
}

struct Racer {
    int32_t segment;
    double along;    // z from the segment's centre
    int32_t place;   // finishing place, 0 while racing
};

// The player on segment 4, 100 along it (its origin one segment back, as the camera may keep
// it), and the opponents as given.
int PlaceWith(const Racer (&racers)[opponentTotal])
{
    LayStraightTrack();
    player = PlayerState{};
    player.segment = 4;
    player.originSegment = 3;
    player.position = Vec3{0, -10, trackSquare + 100.0};
    for (int i = 0; i < opponentTotal; ++i) {
        opponents[i] = Opponent{};
        opponents[i].segment = racers[i].segment;
        opponents[i].local = GridVec{0, racers[i].along, 20};
        opponents[i].place = racers[i].place;
    }
    return PlayerPlace();
}

struct PlaceCase {
    const char* name;
    Racer racers[opponentTotal];
    int place;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Place : public testing::TestWithParam<PlaceCase> {};

TEST_P(Place, CountsFinishedOpponentsThenLaterSegmentsThenDistanceAlong)
{
    EXPECT_EQ(PlaceWith(GetParam().racers), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(
    Races, Place,
    testing::Values(
        PlaceCase{"AllBehind",
                  {{3, 0, 0}, {3, 300, 0}, {2, 0, 0}, {4, 99, 0}, {4, -200, 0}, {2, 300, 0}},
                  1},
        PlaceCase{"TieKeepsThePlayerAhead",
                  {{4, 100, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}},
                  1},
        PlaceCase{"LaterSegmentIsAheadWhateverItsDistance",
                  {{5, -300, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}},
                  2},
        PlaceCase{"FartherAlongTheSameSegment",
                  {{4, 101, 0}, {4, 250, 0}, {4, 50, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}},
                  3},
        // A finished opponent is ahead even where it stands behind on the track (run out).
        PlaceCase{"FinishedOpponentsFirst",
                  {{9, 0, 1}, {3, 0, 2}, {5, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}},
                  4},
        PlaceCase{"Last", {{9, 0, 1}, {9, 0, 2}, {9, 0, 3}, {8, 0, 0}, {5, 0, 0}, {4, 300, 0}}, 7}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

struct TimeCase {
    int32_t passes;
    const char* text;
};

TEST(RaceTime, IsPassesOverThirtyAsMinutesSecondsAndHundredthsTruncated)
{
    const TimeCase cases[] = {
        {0, "00:00.00"},      {1, "00:00.03"},      {2, "00:00.06"},
        {3, "00:00.10"},      {29, "00:00.96"},     {30, "00:01.00"},
        {1799, "00:59.96"},   {1800, "01:00.00"},   {2 * 1800 + 45, "02:01.50"},
        {179999, "99:59.96"}, {180000, "99:59.99"}, {2147483647, "99:59.99"},
        {-1, "--:--.--"},
    };
    for (const TimeCase& c : cases) {
        char text[raceTimeTextSize];
        std::memset(text, 'x', sizeof text);
        FormatRaceTime(c.passes, text);
        EXPECT_STREQ(text, c.text) << c.passes << " passes";
    }
}

TEST(RaceClock, CountsStepsFromTheRaceStart)
{
    raceClock.passes = 77;
    ResetRaceClock();
    EXPECT_EQ(raceClock.passes, 0);
    for (int i = 0; i < 45; ++i) AdvanceRaceClock();
    EXPECT_EQ(raceClock.passes, 45);
    raceClock.passes = 2147483647;
    AdvanceRaceClock();
    EXPECT_EQ(raceClock.passes, 2147483647) << "the clock stops at its largest value";
}

}   // namespace
