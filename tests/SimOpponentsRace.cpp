// SPDX-License-Identifier: MIT
// The six opponents race every level of the generated data, as the race frame runs them: each
// pass the player's update (the player does nothing and waits at the start), then the six
// opponents in order. Over a thousand seeds of the game's random numbers per level, on every
// pass each opponent keeps a target, never leaves the track's last piece and never drives
// through a wall or a pyramid (as the game's free-space test judges a point); within a bound of
// passes in proportion to the level's length all six finish and take places 1 to 6, and the
// idle player at the start stays in the race, untouched.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/TrackTable.h"
#include "content/Waypoints.h"
#include "sim/Navigation.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Driving.h"
#include "sim/Race.h"
#include "sim/RaceEffects.h"
#include "sim/RaceRules.h"
#include "sim/Random.h"
#include "tests/support/GeneratedData.h"

namespace {

constexpr int levelCount = 5;
constexpr uint32_t firstSeed = 1;
constexpr uint32_t seedCount = 1000;
constexpr uint32_t extraSeeds[] = {20251, 4000000000u};
constexpr int passesPerSegment = 100;   // a piece is 640 units; the slowest opponent makes 25
constexpr int cellSize = 40;
constexpr int cellsPerSide = trackSquare / cellSize;
constexpr int halfSquare = trackSquare / 2;
constexpr int lowerLevel = 20;
constexpr double flankCut = 4;   // how deep a turn at a pyramid's top may cut its flank

// Which cells of a graph hold a node, by level: a lookup the per-pass check can afford.
struct CellMap {
    std::array<bool, cellsPerSide * cellsPerSide> lower{}, upper{};   // by row * 16 + column
};
std::array<CellMap, graphCount> cellMaps;

int CellIndex(int centre) { return (centre + halfSquare - cellSize / 2) / cellSize; }

// The centre of the game's cell that holds a coordinate, truncating toward zero as it does.
int GameCellCentre(double at)
{
    return cellSize * (int(at + halfSquare - 1) / cellSize) - (halfSquare - cellSize / 2);
}

void BuildCellMaps()
{
    for (int g = 0; g < graphCount; ++g) {
        cellMaps[g] = CellMap{};
        const WaypointGraph& graph = waypointGraphs[g];
        for (int i = 0; i < graph.nodeCount; ++i) {
            const Waypoint& w = graph.nodes[i];
            const int cell = CellIndex(w.z) * cellsPerSide + CellIndex(w.x);
            (w.y == lowerLevel ? cellMaps[g].lower : cellMaps[g].upper)[cell] = true;
        }
    }
}

// What the opponent is driving through, judged by the game's own free-space test on the
// opponent's segment, the one that stops the player: empty on free ground, on the sloped foot of
// a wall beside open ground, beyond the square, or high enough over a pyramid. A shove from
// behind can carry an opponent through its target's reach window, and it turns only once past,
// a little way into the cell beyond; where that cell is a wall, the opponent is on the wall's
// sloped foot, which stops half the height short of open ground. A test of whole cells would
// call that a crossing, and so would one whose cells sit a unit off the game's (a cell with
// centre c holds c - 19 up to c + 21).
std::string Obstruction(const Opponent& o)
{
    const int graph = TrackRecord(o.segment).graphIndex;
    if (graph < 0 || graph >= graphCount) return "a segment without a graph";
    if (IsBlockedOnSegment(o.segment, o.local.x, o.local.z, o.local.y) == 0) return "";
    const int cx = GameCellCentre(o.local.x), cz = GameCellCentre(o.local.z);
    if (o.local.y >= lowerLevel + cellSize / 2 + 1 ||
        !cellMaps[graph].upper[CellIndex(cz) * cellsPerSide + CellIndex(cx)]) {
        return "a wall";
    }
    // A pyramid 40 high under the upper level: its surface below the vehicle's centre. An
    // opponent turns toward its next target once within reach of the one on the top, so it may
    // cut across the flank and dip a little into it; deeper is driving through.
    const double offCentre = std::max(std::fabs(o.local.x - cx), std::fabs(o.local.z - cz));
    return o.local.y + flankCut >= 2 * (cellSize / 2 - offCentre) ? "" : "a pyramid";
}

std::string Describe(const Opponent& o)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s on segment %d at (%.1f, %.1f, %.1f), speed %.1f, runOut %d, place %d", o.name,
                  o.segment, o.local.x, o.local.z, o.local.y, o.speed, o.runOut, o.place);
    std::string described = text;
    if (o.target != nullptr) {
        described += ", target (" + std::to_string(o.target->x) + ", " +
                     std::to_string(o.target->z) + ", " + std::to_string(o.target->y) + ")";
    }
    return described;
}

// True when the race's effects of this pass end the race (a result screen).
bool RaceEnded()
{
    for (int i = 0; i < raceEffectCount; ++i) {
        if (raceEffects[i].kind == effectEndRace) return true;
    }
    return false;
}

struct RaceResult {
    std::string fault;   // the first thing that went wrong; empty when the race was sound
    int passes = 0;      // passes until the sixth opponent had its place
};

// One race on the level loaded by StartRace, with the checks of every pass.
RaceResult RunRace(int level, uint32_t seed)
{
    RaceResult result;
    chosenVehicle = 0;
    levelNumber = level;
    StartRace(level);
    ClearRaceEffects();
    SeedRandom(seed);
    const int end = FindEndSegment();
    if (end <= startSegment) {
        result.fault = "the level has no end piece";
        return result;
    }
    const int bound = passesPerSegment * (end - startSegment + 1);
    int placed = 0;
    for (; result.passes < bound && placed < opponentTotal; ++result.passes) {
        UpdatePlayer();
        placed = 0;
        for (int i = 0; i < opponentTotal; ++i) {
            UpdateOpponent(i);
            const Opponent& o = opponents[i];
            std::string what;
            if (o.target == nullptr) what = "has no target";
            else if (o.segment > end) what = "left the end piece";
            else if (std::string through = Obstruction(o); !through.empty())
                what = "drives through " + through;
            if (!what.empty()) {
                result.fault = "pass " + std::to_string(result.passes) + ": " + what + ": " +
                               Describe(o);
                return result;
            }
            placed += o.place > 0 ? 1 : 0;
        }
        if (RaceEnded()) {
            result.fault = "pass " + std::to_string(result.passes) +
                           ": the race ended for the idle player";
            return result;
        }
        ClearRaceEffects();
    }
    std::set<int> places;
    for (const Opponent& o : opponents) {
        if (o.place == 0) {
            result.fault = "not finished after " + std::to_string(bound) +
                           " passes: " + Describe(o);
            return result;
        }
        places.insert(o.place);
    }
    if (places != std::set<int>{1, 2, 3, 4, 5, 6} || finishedCount != opponentTotal) {
        result.fault = "the places are not 1 to 6, one each";
    } else if (player.segment != startSegment || player.originSegment != startSegment ||
               player.position.z != 0 || player.health != vehicleTable[0].initialHealth) {
        result.fault = "the idle player was moved or hurt";
    }
    return result;
}

class OpponentsRace : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        if (!HaveGeneratedData()) return;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(GeneratedDataFolder());
        loaded_ = LoadWaypointGraphs() == 0;
        FillVehicleTable();
        BuildCellMaps();
    }

    static void TearDownTestSuite()
    {
        if (!previous_.empty()) std::filesystem::current_path(previous_);
        loaded_ = false;
    }

    void SetUp() override
    {
        if (!loaded_) GTEST_SKIP() << NoGeneratedData();
    }

    inline static bool loaded_ = false;
    inline static std::filesystem::path previous_;
};

TEST_P(OpponentsRace, EveryOpponentFinishesOnTheTrackForEverySeed)
{
    const int level = GetParam();
    int longest = 0;
    auto race = [&](uint32_t seed) {
        const RaceResult result = RunRace(level, seed);
        EXPECT_EQ(result.fault, "") << "level " << level << ", seed " << seed;
        longest = std::max(longest, result.passes);
    };
    for (uint32_t seed = firstSeed; seed < firstSeed + seedCount; ++seed) race(seed);
    for (uint32_t seed : extraSeeds) race(seed);
    std::printf("level %d: %d pieces, every race placed within %d passes\n", level,
                FindEndSegment() - startSegment - 1, longest);
}

INSTANTIATE_TEST_SUITE_P(Levels, OpponentsRace, ::testing::Range(1, levelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}   // namespace
