// SPDX-License-Identifier: MIT
// The race: its start on a level, and the events after a move — destruction, the finish line,
// the height limits, contact with opponents and the wall crash — with the screen they leave,
// the display mode and the sounds they ask of the platform.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "AppCalls.h"
#include "SimFixture.h"
#include "sim/RaceRules.h"

namespace {

const Vec3 ahead = {0, 0, 1};
const Vec3 back = {0, 0, -1};

class RaceTest : public SimTest {
protected:
    // The player on the finish line of the end piece, at eye height 70.
    void OnFinishLine()
    {
        player.segment = player.originSegment = endSegment;
        player.position = {0, -10, 0};
    }
};

TEST_F(RaceTest, EndingsSetTheScreenTheModeAndTheSound)
{
    struct Case {
        const char* what;
        double health;
        bool onFinishLine;
        int level;
        int finishedBefore;
        ScreenState state;
        Effects effects;
    };
    const Case cases[] = {
        {"destroyed at 0", 0, false, 1, 0, screenLoser, {"mode 16 full", "sound WAVE\\DEATH.WAV 1"}},
        {"destroyed below 0",
         -3,
         false,
         2,
         0,
         screenLoser,
         {"mode 16 full", "sound WAVE\\DEATH.WAV 1"}},
        {"0.5 still races", 0.5, false, 1, 0, screenRace, {}},
        {"first across on level 3",
         50,
         true,
         3,
         0,
         screenNextLevel,
         {"mode 16 full", "stop", "sound WAVE\\NEXT.WAV 2001"}},
        {"first across on level 5", 50, true, 5, 0, screenWinner, {"mode 16 full", "stop"}},
        {"across after an opponent",
         50,
         true,
         5,
         1,
         screenNotGood,
         {"mode 16 full", "stop", "sound WAVE\\SLOW.WAV 1"}},
        {"destroyed while crossing first: the finish wins and stops the death sound",
         0,
         true,
         2,
         0,
         screenNextLevel,
         {"mode 16 full", "sound WAVE\\DEATH.WAV 1", "mode 16 full", "stop",
          "sound WAVE\\NEXT.WAV 2001"}},
    };
    for (const Case& c : cases) {
        ResetPlayer();
        if (c.onFinishLine) {
            OnFinishLine();
        } else {
            player.position.y = -10;
        }
        player.health = c.health;
        levelNumber = c.level;
        finishedCount = c.finishedBefore;
        screenState = screenRace;
        menuIndex = 2;
        ClearRecording();
        CheckRaceEvents(ahead, 0);
        ApplyRaceEffects();
        EXPECT_EQ(screenState, c.state) << c.what;
        EXPECT_EQ(menuIndex, c.state == screenRace ? 2 : 0) << c.what;
        EXPECT_EQ(RecordedEffects(), c.effects) << c.what;
    }
}

// The finish needs the origin on the end piece: it fires in the first call after the camera
// has moved the origin there, with the position at or past the centre line.
TEST_F(RaceTest, FinishWaitsForTheOriginOnTheEndPiece)
{
    player.segment = endSegment;
    player.originSegment = endSegment - 1;
    player.position = {0, -10, 640 + 5};
    CheckRaceEvents(ahead, 0);
    ApplyRaceEffects();
    EXPECT_EQ(screenState, screenRace);

    UpdatePlayer();   // speed 0: the camera moves the origin, then the events run
    ApplyRaceEffects();
    EXPECT_EQ(player.originSegment, endSegment);
    EXPECT_DOUBLE_EQ(player.position.z, 5);
    EXPECT_EQ(screenState, screenNextLevel);

    screenState = screenRace;
    OnFinishLine();
    player.position.z = -0.5;
    CheckRaceEvents(ahead, 0);
    ApplyRaceEffects();
    EXPECT_EQ(screenState, screenRace);
}

TEST_F(RaceTest, EyeHeightIsHeldBetweenOneAndSeventy)
{
    struct Case {
        double height, expected;
    };
    const Case cases[] = {{80, 70}, {75, 70}, {70.5, 70}, {70, 70},
                          {40, 40}, {1, 1},   {0.5, 1},   {-30, 1}};
    for (const Case& c : cases) {
        ResetPlayer();
        player.position.y = c.height - 80;
        CheckRaceEvents(ahead, 0);
        EXPECT_DOUBLE_EQ(player.position.y + 80, c.expected) << c.height;
    }
}

// A move into an opponent is taken back once per opponent in contact; each contact costs the
// player and that opponent 13 at the vehicle's full speed, in proportion to the distance.
TEST_F(RaceTest, MoveIntoOpponentsIsTakenBackAndCostsBoth)
{
    struct Case {
        const char* what;
        double speed;
        int contacts;
        double zAfter;
        double damage;
    };
    const Case cases[] = {
        {"full speed into one", 32, 1, 0, 13},
        {"into two at once: taken back twice", 32, 2, -32, 13},
        {"reversing into one behind", -16, 1, 0, 6.5},
    };
    for (const Case& c : cases) {
        ParkOpponents();
        ResetPlayer();
        player.position.y = 20 - 80;   // eye height 20, the lower opponents' level
        player.speed = c.speed;
        const double meet = c.speed > 0 ? 40 : -24;
        for (int i = 0; i < c.contacts; ++i) {
            opponents[2 * i].world = {double(i), meet, 20};
            opponents[2 * i].health = i == 1 ? -1 : 100;   // a destroyed one still blocks
        }
        ClearRecording();
        UpdatePlayer();
        ApplyRaceEffects();
        EXPECT_DOUBLE_EQ(player.position.z, c.zAfter) << c.what;
        EXPECT_DOUBLE_EQ(player.health, 100 - c.contacts * c.damage) << c.what;
        EXPECT_FLOAT_EQ(opponents[0].health, float(100 - c.damage)) << c.what;
        EXPECT_DOUBLE_EQ(player.speed, 0) << c.what;
        EXPECT_DOUBLE_EQ(player.shownSpeed, 0) << c.what;
        Effects crashes(c.contacts, "sound WAVE\\CRASH.WAV 2001");
        EXPECT_EQ(RecordedEffects(), crashes) << c.what;
        EXPECT_EQ(screenState, screenRace) << c.what;
    }
}

// The start piece's graph ends at the row z = 60: the cells from z = 100 on are solid. At eye
// height 20 the wall stops short of the open row by 10, so the vehicle's square (half size 20)
// touches it from z = 70 + a little on.
class WallTest : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        walled.count = 0;
        for (int z = -300; z <= 60; z += 40) {
            for (int x = -300; x <= 300; x += 40) {
                walled.Add(x, z, 20);
                walled.Add(x, z, 60);
            }
        }
        walled.Install(startGraph);
    }

    inline static GraphFixture walled;
};

// A wall crash needs both the square at the position and the square 5 units further along the
// move's direction to touch a wall.
TEST_F(WallTest, CrashNeedsTheSquareAndTheSquareAheadInTheWall)
{
    struct Case {
        const char* what;
        int vehicle;
        double z;
        Vec3 direction;
        double distance;
        bool crash;
        double zAfter;
    };
    const Case cases[] = {
        {"driving into the wall", 1, 75, ahead, 16, true, 59},
        {"clear of it", 1, 50, ahead, 16, false, 50},
        {"touching it but driving away", 1, 75, back, 4, false, 75},
        {"reversing toward it: the square ahead is clear", 1, 75, back, -4, false, 75},
        {"reversing into it", 1, 80, back, -4, true, 76},
        {"full speed on vehicle 0", 0, 75, ahead, 32, true, 43},
    };
    for (const Case& c : cases) {
        ResetPlayer(c.vehicle);
        player.position = {0, 20 - 80, c.z};
        player.speed = c.distance;
        ClearRecording();
        CheckRaceEvents(c.direction, c.distance);
        ApplyRaceEffects();
        const double damage = c.crash
                                  ? std::fabs(c.distance) * 13 / vehicleTable[c.vehicle].maxSpeed
                                  : 0;
        EXPECT_DOUBLE_EQ(player.position.z, c.zAfter) << c.what;
        EXPECT_NEAR(player.health, vehicleTable[c.vehicle].initialHealth - damage, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(player.speed, c.crash ? 0 : c.distance) << c.what;
        EXPECT_EQ(RecordedEffects(), c.crash ? Effects{"sound WAVE\\CRASH.WAV 2001"} : Effects{})
            << c.what;
    }
    // 16 on vehicle 1 (maxSpeed 28) costs 16 x 13 / 28.
    ResetPlayer(1);
    player.position = {0, -60, 75};
    CheckRaceEvents(ahead, 16);
    EXPECT_NEAR(150 - player.health, 7.428571, 1e-6);
}

// Destruction is judged before the crash: a crash that takes the last hit points destroys the
// vehicle at the next call.
TEST_F(WallTest, CrashDestroysAtTheNextCall)
{
    player.health = 5;
    player.position = {0, -60, 75};
    CheckRaceEvents(ahead, 32);
    ApplyRaceEffects();
    EXPECT_DOUBLE_EQ(player.health, -8);
    EXPECT_EQ(screenState, screenRace);
    ClearRecording();
    CheckRaceEvents(ahead, 0);
    ApplyRaceEffects();
    EXPECT_EQ(screenState, screenLoser);
    EXPECT_EQ(RecordedEffects(), (Effects{"mode 16 full", "sound WAVE\\DEATH.WAV 1"}));
}

// The end piece as the race and the opponents judge it (the last record with a graph) and as the
// autopilot and the film find it (the end piece's type, before any guard).
TEST_F(RaceTest, TheEndPieceIsFoundOnceForEveryone)
{
    EXPECT_EQ(FindEndSegment(), endSegment);
    for (int s = startSegment; s <= endSegment; ++s) {
        EXPECT_EQ(IsEndPiece(s), s == endSegment) << "segment " << s;
    }
    const TrackSegment straight = trackTable[startSegment + 1];
    trackTable[startSegment + 1] = Guard();   // a gap before the end piece: no way to it
    EXPECT_EQ(FindEndSegment(), -1);
    trackTable[startSegment + 1] = straight;
    trackTable[endSegment].type = straightType;   // no end piece at all
    EXPECT_EQ(FindEndSegment(), -1);
}

class StartRaceTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/velmora-race-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::create_directories(folder_ / "levels");
        std::ofstream(folder_ / "levels" / "levelmap3.lvl") << "1 4 1 4 -1\n";
        std::filesystem::current_path(folder_);
    }

    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        SimTest::TearDown();
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

TEST_F(StartRaceTest, ResetsThePlayerLoadsTheLevelAndStartsItsLoop)
{
    player.heading = player.pitch = player.roll = 1;
    player.speed = 20;
    player.position = {100, -20, 300};
    player.segment = player.originSegment = 7;
    player.vehicle = 0;
    player.health = 3;
    finishedCount = 4;
    drawCount = 12;
    viewOrigin = {640, 0, 1280};
    chosenVehicle = 1;
    ClearRecording();

    StartRace(3);
    ApplyRaceEffects();

    EXPECT_EQ(player.heading, 0);
    EXPECT_EQ(player.pitch, 0);
    EXPECT_EQ(player.roll, 0);
    EXPECT_EQ(player.speed, 0);
    EXPECT_EQ(player.position.x, 0);
    EXPECT_EQ(player.position.y, 0);
    EXPECT_EQ(player.position.z, 0);
    EXPECT_EQ(player.segment, startSegment);
    EXPECT_EQ(player.originSegment, startSegment);
    EXPECT_EQ(player.vehicle, 1);
    EXPECT_EQ(player.health, 150);
    EXPECT_EQ(finishedCount, 0);
    EXPECT_EQ(drawCount, 0);
    EXPECT_EQ(viewOrigin.x, 0);
    EXPECT_EQ(viewOrigin.z, 0);
    EXPECT_EQ(trackTable[startSegment + 2].type, straightType);
    EXPECT_EQ(trackTable[startSegment + 3].type, endPieceType);
    for (const Opponent& o : opponents) {
        EXPECT_EQ(o.segment, startSegment);
        EXPECT_NE(o.target, nullptr);
        EXPECT_EQ(o.runOut, 4);
    }
    EXPECT_EQ(RecordedEffects(), (Effects{"stop", "loop"}));
}

}   // namespace
