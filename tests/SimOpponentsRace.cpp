// The six opponents race every generated level, as the race frame runs them: each pass the
// player's update (the player does nothing and waits at the start), then the six opponents in
// order. For several seeds every opponent must reach the finish within a bound of passes and
// the six must take places 1 to 6, while the race goes on for the player at the start.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/ContentStartup.h"
#include "app/Screens.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "platform/recording/Recording.h"
#include "sim/Navigation.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Race.h"

namespace {

constexpr int levelCount = 5;
constexpr uint32_t seeds[] = {1, 7, 20251, 4000000000u};
constexpr int passesPerSegment = 100;   // a piece is 640 units; the slowest opponent makes 25

int EndPiece()
{
    for (int k = startSegment + 1; k < trackTableSize; ++k) {
        if (trackTable[k].type == endPieceType) {
            return k;
        }
    }
    return -1;
}

std::string Describe(const Opponent& o)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s on segment %d at (%.1f, %.1f, %.1f), target %s, runOut %d, place %d",
                  o.name, o.segment, o.local.x, o.local.z, o.local.y,
                  o.target == nullptr ? "none"
                                      : (std::to_string(o.target->x) + ", " + std::to_string(o.target->z) +
                                         ", " + std::to_string(o.target->y) + " with " +
                                         std::to_string(o.target->linkCount) + " links")
                                            .c_str(),
                  o.runOut, o.place);
    return text;
}

class OpponentsRace : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        const std::filesystem::path data = VELMORA_DATA_DIR;
        if (!std::filesystem::is_directory(data / "levels") || !std::filesystem::is_directory(data / "Meshes")) {
            return;
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(data);
        ResetRecordingPlatform();
        screenWidth = 640;
        screenHeight = 480;
        LoadContent();
        loaded_ = true;
    }

    static void TearDownTestSuite()
    {
        if (loaded_) {
            FreeContent();
            std::filesystem::current_path(previous_);
            loaded_ = false;
        }
    }

    void SetUp() override
    {
        if (!loaded_) {
            GTEST_SKIP() << "no generated content in " << VELMORA_DATA_DIR;
        }
    }

    inline static bool loaded_ = false;
    inline static std::filesystem::path previous_;
};

TEST_P(OpponentsRace, EveryOpponentFinishesAndTheyTakePlacesOneToSix)
{
    const int level = GetParam();
    for (uint32_t seed : seeds) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        chosenVehicle = 0;
        levelNumber = level;
        screenState = screenRace;
        StartRace(level);
        SeedRandom(seed);
        const int end = EndPiece();
        ASSERT_GT(end, startSegment);
        const int bound = passesPerSegment * (end - startSegment + 1);

        int pass = 0;
        int placed = 0;
        for (; pass < bound && placed < opponentTotal; ++pass) {
            UpdatePlayer();
            placed = 0;
            for (int i = 0; i < opponentTotal; ++i) {
                UpdateOpponent(i);
                const Opponent& o = opponents[i];
                ASSERT_NE(o.target, nullptr) << Describe(o);
                ASSERT_LE(o.segment, end) << Describe(o);
                placed += o.place > 0 ? 1 : 0;
            }
            ApplyRaceEffects();
            ASSERT_EQ(screenState, screenRace) << "pass " << pass;
        }

        std::printf("level %d seed %u: %d pieces, all placed after %d passes (bound %d)\n", level,
                    seed, end - startSegment - 1, pass, bound);
        std::set<int> places;
        for (const Opponent& o : opponents) {
            EXPECT_GT(o.place, 0) << "not finished after " << bound << " passes: " << Describe(o);
            places.insert(o.place);
        }
        EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(finishedCount, opponentTotal);
        // The player did nothing: still at the start, untouched.
        EXPECT_EQ(player.segment, startSegment);
        EXPECT_EQ(player.originSegment, startSegment);
        EXPECT_DOUBLE_EQ(player.position.z, 0);
        EXPECT_DOUBLE_EQ(player.health, vehicleTable[0].initialHealth);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, OpponentsRace, ::testing::Range(1, levelCount + 1));

}  // namespace
