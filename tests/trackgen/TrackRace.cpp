// The six opponents race every generated level with the game's own simulation and graphs, for
// several seeds of the game's random numbers: every one must finish within a bound of passes,
// never leave the track's last piece, and never drive through a wall or a pyramid.
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Screens.h"
#include "content/TrackTable.h"
#include "content/Waypoints.h"
#include "sim/Navigation.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Race.h"

namespace {

constexpr int levels = 5;
constexpr int seeds[] = {1, 2, 3, 1234, 99991};
constexpr int passesPerSegment = 80;   // a piece is 640 units; the slowest opponent makes 25

// Where the opponent is, measured against the graph of its segment: 0 on free ground,
// otherwise what it would be driving through.
std::string Obstruction(const Opponent& o)
{
    const WaypointGraph* graph = SegmentGraph(o.segment);
    if (graph == nullptr) return "a segment without a graph";
    if (std::fabs(o.local.x) >= 320 || std::fabs(o.local.z) >= 320) return "";   // crossing over
    const int cx = 40 * int(std::floor((o.local.x + 320) / 40)) - 300;
    const int cz = 40 * int(std::floor((o.local.z + 320) / 40)) - 300;
    if (FindWaypoint(graph, cx, cz, 20) != nullptr) return "";
    if (FindWaypoint(graph, cx, cz, 60) == nullptr) return "a wall";
    // A pyramid 40 high: its surface under the vehicle's centre.
    const double offCentre = std::max(std::fabs(o.local.x - cx), std::fabs(o.local.z - cz));
    return o.local.y + 1e-9 >= 2 * (20 - offCentre) ? "" : "a pyramid";
}

int EndPiece()
{
    for (int k = 3; k < trackTableSize; ++k)
        if (trackTable[k].type == endPieceType) return k;
    return -1;
}

class TrackRace : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const std::filesystem::path data = VELMORA_DATA_DIR;
        if (!std::filesystem::is_directory(data / "courses")) GTEST_SKIP() << "no generated data";
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(data);
        ASSERT_EQ(LoadWaypointGraphs(), 0);
        FillVehicleTable();
    }
    void TearDown() override
    {
        if (!previous_.empty()) std::filesystem::current_path(previous_);
    }
    std::filesystem::path previous_;
};

TEST_P(TrackRace, EveryOpponentFinishesOnTheTrack)
{
    const int level = GetParam();
    for (int seed : seeds) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        chosenVehicle = 0;
        levelNumber = level;
        StartRace(level);   // the player waits at the start, behind the grid
        SeedRandom(uint32_t(seed));
        const int end = EndPiece();
        ASSERT_GT(end, 3);
        const int bound = passesPerSegment * (end - 1);
        int pass = 0, finished = 0;
        std::string obstruction;
        for (; pass < bound && finished < opponentTotal && obstruction.empty(); ++pass) {
            finished = 0;
            for (int i = 0; i < opponentTotal; ++i) {
                UpdateOpponent(i);
                const Opponent& o = opponents[i];
                ASSERT_NE(o.target, nullptr) << o.name;
                ASSERT_LE(o.segment, end) << o.name << " left the end piece";
                const std::string what = Obstruction(o);
                if (!what.empty())
                    obstruction = std::string(o.name) + " drives through " + what + " on segment " +
                                  std::to_string(o.segment) + " at " + std::to_string(o.local.x) +
                                  ", " + std::to_string(o.local.z) + ", " + std::to_string(o.local.y);
                finished += o.place > 0;
            }
        }
        EXPECT_EQ(obstruction, "");
        for (const Opponent& o : opponents)
            EXPECT_GT(o.place, 0) << o.name << " has not finished after " << bound
                                  << " passes; it is on segment " << o.segment << " of " << end;
        std::printf("level %d seed %d: all finished by pass %d (bound %d)\n", level, seed, pass, bound);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TrackRace, ::testing::Range(1, levels + 1));

}  // namespace
