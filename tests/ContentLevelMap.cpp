// SPDX-License-Identifier: MIT
// Level map files and the track segment table they become.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "content/LevelMap.h"
#include "content/TrackTable.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Driving.h"
#include "sim/Race.h"
#include "tests/ContentFiles.h"

namespace {

struct Expected {
    int type, graphIndex;
    Vec3 nextDir, prevDir;
    int x, z;
};

void ExpectSegment(int record, const Expected& e)
{
    SCOPED_TRACE("record " + std::to_string(record));
    const TrackSegment& s = trackTable[record];
    EXPECT_EQ(s.type, e.type);
    EXPECT_EQ(s.graphIndex, e.graphIndex);
    EXPECT_EQ(s.nextDir.x, e.nextDir.x);
    EXPECT_EQ(s.nextDir.y, e.nextDir.y);
    EXPECT_EQ(s.nextDir.z, e.nextDir.z);
    EXPECT_EQ(s.prevDir.x, e.prevDir.x);
    EXPECT_EQ(s.prevDir.y, e.prevDir.y);
    EXPECT_EQ(s.prevDir.z, e.prevDir.z);
    EXPECT_EQ(s.x, e.x);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.z, e.z);
}

constexpr Vec3 none = {0, 0, 0};
constexpr Vec3 plusZ = {0, 0, 1};
constexpr Vec3 minusZ = {0, 0, -1};
constexpr Vec3 plusX = {1, 0, 0};
constexpr Vec3 minusX = {-1, 0, 0};

const Expected leadingGuard = {0, -1, plusZ, none, 0, 0};
const Expected trailingGuard = {0, -1, none, none, 0, 0};

// The level of no pieces: what a file of only the terminator gives, and what the race runs on
// when a level cannot be loaded.
void ExpectMinimalLevel()
{
    ExpectSegment(0, leadingGuard);
    ExpectSegment(1, leadingGuard);
    ExpectSegment(2, {17, 36, plusZ, minusZ, 0, 0});
    ExpectSegment(3, {18, 3, none, minusZ, 0, 640});
    ExpectSegment(4, trailingGuard);
    ExpectSegment(5, trailingGuard);
}

class LevelMap : public ContentFilesTest {
protected:
    void SetUp() override
    {
        ContentFilesTest::SetUp();
        FillVehicleTable();
        player.vehicle = 2;
        player.health = -5;
    }

    // Loads text as level 1 and returns the loader's result.
    int LoadText(const std::string& text, int level = 1)
    {
        WriteFile("levels/levelmap" + std::to_string(level) + ".lvl", text);
        return LoadLevelMap(level);
    }
};

}   // namespace

TEST_F(LevelMap, WorkedExample)
{
    ASSERT_NE(LoadText("1 4 1 2 2 23 1 4 -1"), -1);
    ExpectSegment(0, leadingGuard);
    ExpectSegment(1, leadingGuard);
    ExpectSegment(2, {17, 36, plusZ, minusZ, 0, 0});
    ExpectSegment(3, {2, 3, plusZ, minusZ, 0, 640});
    ExpectSegment(4, {4, 1, plusX, minusZ, 0, 1280});
    ExpectSegment(5, {6, 22, plusZ, minusX, 640, 1280});
    ExpectSegment(6, {2, 3, plusZ, minusZ, 640, 1920});
    ExpectSegment(7, {18, 3, none, minusZ, 640, 2560});
    ExpectSegment(8, trailingGuard);
    ExpectSegment(9, trailingGuard);
    EXPECT_EQ(player.health, vehicleTable[2].initialHealth);
}

TEST_F(LevelMap, OnlyTheTerminator)
{
    ASSERT_NE(LoadText("-1\n"), -1);
    ExpectMinimalLevel();
}

TEST_F(LevelMap, LastPieceAlwaysLeadsTowardPlusZ)
{
    // The last entry steps toward +x; its nextDir and the end piece still go toward +z.
    ASSERT_NE(LoadText("1 4\n2 23\n-1\n"), -1);
    ExpectSegment(4, {6, 22, plusZ, minusX, 640, 640});
    ExpectSegment(5, {18, 3, none, minusZ, 640, 1280});
}

TEST_F(LevelMap, TokensReadAsIntegersFromTheirStart)
{
    // Trailing characters are ignored, line layout carries no meaning, and the terminator may
    // share a line; a token longer than the reader keeps still reads from its start.
    ASSERT_NE(LoadText("1, 4,\n\t3abc 16;   +1 4" + std::string(400, 'x') + " -1,"), -1);
    ExpectSegment(3, {2, 3, minusZ, minusZ, 0, 640});
    ExpectSegment(4, {2, 15, plusZ, plusZ, 0, 0});
    ExpectSegment(5, {2, 3, plusZ, minusZ, 0, 640});
    ExpectSegment(6, {18, 3, none, minusZ, 0, 1280});
}

TEST_F(LevelMap, PieceCodesOfAPairShareTheirType)
{
    // Segment type -> its two piece codes.
    const struct {
        int type, codeA, codeB;
    } pairs[] = {{1, 9, 17},  {2, 4, 16},   {3, 13, 24}, {4, 1, 2},    {5, 7, 19},   {6, 12, 23},
                 {7, 28, 31}, {8, 25, 32},  {9, 26, 29}, {10, 27, 30}, {11, 11, 21}, {12, 5, 22},
                 {13, 6, 18}, {14, 10, 20}, {15, 8, 36}, {16, 14, 33}, {19, 15, 34}, {20, 3, 35}};
    int seen[37] = {};
    for (const auto& p : pairs) {
        EXPECT_EQ(pieceCodeType[p.codeA - 1], p.type) << p.codeA;
        EXPECT_EQ(pieceCodeType[p.codeB - 1], p.type) << p.codeB;
        ++seen[p.codeA];
        ++seen[p.codeB];
    }
    for (int code = 1; code <= 36; ++code) {
        EXPECT_EQ(seen[code], 1) << code;
    }
    // Both codes of a pair give the same type, each its own graph.
    ASSERT_NE(LoadText("1 8 1 36 -1"), -1);
    ExpectSegment(3, {15, 7, plusZ, minusZ, 0, 640});
    ExpectSegment(4, {15, 35, plusZ, minusZ, 0, 1280});
}

TEST_F(LevelMap, ShorterLevelLeavesOldRecordsBehindItsGuards)
{
    ASSERT_NE(LoadText("1 4 1 4 1 4 1 4 1 4 -1", 1), -1);
    ASSERT_NE(LoadText("1 9 -1", 2), -1);
    ExpectSegment(3, {1, 8, plusZ, minusZ, 0, 640});
    ExpectSegment(4, {18, 3, none, minusZ, 0, 1280});
    ExpectSegment(5, trailingGuard);
    ExpectSegment(6, trailingGuard);
    ExpectSegment(7, {2, 3, plusZ, minusZ, 0, 5 * 640});   // the old level's last piece
    ExpectSegment(8, {18, 3, none, minusZ, 0, 6 * 640});   // and its end piece
}

TEST_F(LevelMap, LongestLevelFillsTheTable)
{
    std::string text;
    for (int i = 0; i < maxLevelPieces; ++i) {
        text += "1 4 ";
    }
    ASSERT_NE(LoadText(text + "-1"), -1);
    ExpectSegment(maxLevelPieces + 2, {2, 3, plusZ, minusZ, 0, maxLevelPieces * 640});
    ExpectSegment(trackTableSize - 3, {18, 3, none, minusZ, 0, (maxLevelPieces + 1) * 640});
    ExpectSegment(trackTableSize - 2, trailingGuard);
    ExpectSegment(trackTableSize - 1, trailingGuard);
}

// A level that cannot be loaded must not leave the race on the previous level's records or
// with the opponents where the last race left them.
TEST_F(LevelMap, RefusedOrMissingFileGivesTheMinimalLevelWithOpponentsPlaced)
{
    std::string tooLong;
    for (int i = 0; i <= maxLevelPieces; ++i) {
        tooLong += "1 4 ";
    }
    const struct {
        const char* what;
        std::string text;
    } refused[] = {
        {"more than 94 pieces", tooLong + "-1"},
        {"piece code 0", "1 4 1 0 -1"},
        {"piece code 37", "1 37 -1"},
        {"negative piece code", "1 -1 -1"},
        {"piece code not a number", "1 x -1"},
        {"direction code 0", "1 4 0 4 -1"},
        {"direction code 5", "5 4 -1"},
        {"direction code -2", "-2 4 -1"},
        {"no terminator", "1 4 1 4"},
        {"no piece code after the last direction", "1 4 1"},
        {"empty file", ""},
        {"huge number", "1 " + std::string(300, '9') + " -1"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(LoadText("1 4 1 4 1 4 1 4 1 4 1 4 1 4 -1", 3), -1);   // a previous race
        for (Opponent& o : opponents) {
            o.segment = 9;
        }
        player.health = -5;
        testing::internal::CaptureStdout();
        EXPECT_EQ(LoadText(r.text), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ExpectMinimalLevel();
        for (const Opponent& o : opponents) {
            EXPECT_EQ(o.segment, startSegment);
        }
        EXPECT_EQ(player.health, vehicleTable[2].initialHealth);
    }

    ASSERT_NE(LoadText("1 4 1 4 1 4 -1", 3), -1);
    for (Opponent& o : opponents) {
        o.segment = 5;
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadLevelMap(4), -1);   // no such file
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot open file\n");
    ExpectMinimalLevel();
    for (const Opponent& o : opponents) {
        EXPECT_EQ(o.segment, startSegment);
    }
}

// Whatever a level file holds, the table ends in an end piece and two guards inside its 100
// records, and every piece has a type and graph the other tables have entries for.
TEST_F(LevelMap, AnyFileLeavesAWellFormedTable)
{
    std::mt19937 random(7);
    const char* odd[] = {"0", "5", "37", "-7", "x", "", "-1"};
    int loaded = 0;
    for (int round = 0; round < 200; ++round) {
        // Mostly sound entries, now and then an odd token, sometimes no terminator.
        std::string text;
        const int entries = random() % 110;
        for (int i = 0; i < entries; ++i) {
            const bool oddEntry = random() % 40 == 0;
            text += std::to_string(1 + random() % 4) + " ";
            text += oddEntry ? odd[random() % std::size(odd)] : std::to_string(1 + random() % 36);
            text += (random() % 5 == 0) ? "\n" : " ";
        }
        if (random() % 10 != 0) {
            text += "-1";
        }
        if (LoadText(text) != -1) {
            ++loaded;
        }
        int end = 3;
        while (end < trackTableSize && trackTable[end].type != 18) {
            const TrackSegment& s = trackTable[end];
            ASSERT_TRUE((s.type >= 1 && s.type <= 16) || s.type == 19 || s.type == 20) << text;
            ASSERT_GE(s.graphIndex, 0) << text;
            ASSERT_LE(s.graphIndex, 35) << text;
            ++end;
        }
        ASSERT_LE(end, trackTableSize - 3) << text;
        EXPECT_EQ(trackTable[end + 1].graphIndex, -1);
        EXPECT_EQ(trackTable[end + 2].graphIndex, -1);
    }
    EXPECT_GT(loaded, 20);   // the mix exercised loaded levels too, not only refusals
}
