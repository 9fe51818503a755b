// SPDX-License-Identifier: MIT
// Best times between games and the ghost's path beside them, in a scratch data folder
// (XDG_DATA_HOME): only a better winning time is written, atomically; a damaged, unreadable or
// foreign file is reported once, kept aside as FILE.bad, and the game goes on with the other
// levels' times; the path read back is the path driven, to the bit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "app/BestTimes.h"
#include "app/Ghost.h"
#include "platform/Features.h"
#include "sim/Driving.h"
#include "sim/Player.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lines of standard error that name path.
int LinesNaming(const std::string& errors, const std::string& path)
{
    int count = 0;
    for (size_t at = errors.find(path); at != std::string::npos; at = errors.find(path, at + 1)) {
        ++count;
        at = errors.find('\n', at);
        if (at == std::string::npos) break;
    }
    return count;
}

// A path whose poses hold awkward doubles, so that any rounding on the way shows.
void FillPath(GhostPath* path, int count)
{
    for (int i = 0; i < count; ++i) {
        path->poses[i] = GhostPose{
            2 + i / 40,
            2 + i / 45,
            Vec3{std::nextafter(i * 0.1, 1e9), -10 - i * 1e-9, -0.0 + i * 3.3333333333333335},
            std::fmod(i * 0.0157, 6.283184),
            5.5 + i * 1e-12,
            1e-300 * i};
    }
    path->count = count;
}

class BestTimes : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velmora-best-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        scratch = pattern;
        ::setenv("XDG_DATA_HOME", scratch.c_str(), 1);
        gameFeatures = GameFeatures{0, 1, 1};
        FillVehicleTable();
        FreeGhostPaths();
        AllocateGhostPaths();
        path.poses = new GhostPose[maxGhostPoses]();
        LoadQuietly();
    }

    void TearDown() override
    {
        delete[] path.poses;
        FreeGhostPaths();
        ForgetBestTimes();
        gameFeatures = GameFeatures{0, 0, 0};
        fs::permissions(scratch, fs::perms::all, fs::perm_options::add);
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        ::unsetenv("XDG_DATA_HOME");
    }

    // Loads the times on file; returns what was said on standard error.
    static std::string LoadQuietly()
    {
        testing::internal::CaptureStderr();
        LoadBestTimes();
        return testing::internal::GetCapturedStderr();
    }

    static fs::path File(int level, int vehicle)
    {
        char text[4096];
        EXPECT_TRUE(BestTimeFile(level, vehicle, text, sizeof text));
        return text;
    }

    bool Offer(int level, int vehicle, int32_t passes)
    {
        FillPath(&path, 50);
        return OfferWinningTime(level, vehicle, passes, path);
    }

    std::string scratch;
    GhostPath path = {nullptr, 0};
};

TEST_F(BestTimes, LiveInTheDataFolderOfXdgDataHomeElseTheHomeFolder)
{
    EXPECT_EQ(File(3, 2), fs::path(scratch) / "velmora" / "level3-vehicle2.best");
    const char* home = std::getenv("HOME");
    ::setenv("XDG_DATA_HOME", "relative/is/not/valid", 1);
    char folder[4096];
    if (home != nullptr && home[0] == '/') {
        ASSERT_TRUE(BestTimesFolder(folder, sizeof folder));
        EXPECT_EQ(std::string(folder), std::string(home) + "/.local/share/velmora");
    }
    EXPECT_FALSE(BestTimesFolder(folder, 10)) << "a path that does not fit";
}

TEST_F(BestTimes, OnlyABetterWinningTimeIsWrittenAndItIsReadAtStartUp)
{
    EXPECT_EQ(BestTime(1, 0), noBestTime);
    EXPECT_TRUE(Offer(1, 0, 900));
    const std::string first = ReadBytes(File(1, 0));
    EXPECT_FALSE(Offer(1, 0, 950)) << "slower";
    EXPECT_FALSE(Offer(1, 0, 900)) << "as fast";
    EXPECT_EQ(ReadBytes(File(1, 0)), first) << "the file is left as it was";
    EXPECT_TRUE(Offer(1, 0, 850));
    EXPECT_TRUE(Offer(2, 0, 1200)) << "each level and vehicle has its own time";
    EXPECT_TRUE(Offer(1, 3, 1000));

    ForgetBestTimes();
    EXPECT_EQ(LoadQuietly(), "");
    EXPECT_EQ(BestTime(1, 0), 850);
    EXPECT_EQ(BestTime(2, 0), 1200);
    EXPECT_EQ(BestTime(1, 3), 1000);
    EXPECT_EQ(BestTime(3, 0), noBestTime);
}

TEST_F(BestTimes, AreKeptOnlyWhenASettingAsksForThem)
{
    gameFeatures = GameFeatures{0, 0, 0};
    EXPECT_FALSE(Offer(1, 0, 900));
    EXPECT_FALSE(fs::exists(fs::path(scratch) / "velmora")) << "the defaults store nothing";
    gameFeatures = GameFeatures{1, 0, 0};   // hud = race keeps them
    EXPECT_TRUE(Offer(1, 0, 900));
}

// The record is written beside the old one and renamed over it: the old file is never half
// overwritten, and a write that fails leaves it whole and in force.
TEST_F(BestTimes, AreReplacedAtomically)
{
    ASSERT_TRUE(Offer(4, 1, 2000));
    const fs::path file = File(4, 1);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(Offer(4, 1, 1900));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file took the old one's name";
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().extension(), ".best") << entry.path() << " left behind";

    const std::string kept = ReadBytes(file);
    fs::create_directory(file.string() + ".new");   // the temporary file cannot be made
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Offer(4, 1, 1500));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("cannot write"), std::string::npos) << errors;
    EXPECT_EQ(ReadBytes(file), kept);
    EXPECT_EQ(BestTime(4, 1), 1900);
}

struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

// A file of some other program, a record cut short, one with a byte changed, an empty one, a
// folder in the file's place, a file the game may not read, and a good record of other content
// (another level's, copied over).
const DamageCase damageCases[] = {
    {"Truncated",
     [](const fs::path& f) { WriteBytes(f, ReadBytes(f).substr(0, ReadBytes(f).size() / 2)); }},
    {"Binary",
     [](const fs::path& f) {
         std::string noise(3000, '\0');
         for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 131 + 7);
         WriteBytes(f, noise);
     }},
    {"OneByteChanged",
     [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         bytes[bytes.size() / 2] ^= 0x10;
         WriteBytes(f, bytes);
     }},
    {"Empty", [](const fs::path& f) { WriteBytes(f, ""); }},
    {"Directory",
     [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
     }},
    {"Unreadable", [](const fs::path& f) { fs::permissions(f, fs::perms::none); }},
    {"OtherContent",
     [](const fs::path& f) { WriteBytes(f, ReadBytes(f.parent_path() / "level2-vehicle0.best")); }},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public BestTimes, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsReportedOnceKeptAsideAndReplacedByTheNextWin)
{
    ASSERT_TRUE(Offer(1, 0, 900));
    ASSERT_TRUE(Offer(2, 0, 1200));
    const fs::path file = File(1, 0);
    GetParam().damage(file);
    if (std::string(GetParam().name) == "Unreadable" && ::access(file.c_str(), R_OK) == 0)
        GTEST_SKIP() << "running with the rights to read any file";

    ForgetBestTimes();
    const std::string errors = LoadQuietly();   // the game's start-up: it plays on
    EXPECT_EQ(LinesNaming(errors, file.string()), 1) << errors;
    EXPECT_NE(errors.find("kept aside as " + file.string() + ".bad"), std::string::npos) << errors;
    EXPECT_TRUE(fs::exists(file.string() + ".bad"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(BestTime(1, 0), noBestTime);
    EXPECT_EQ(BestTime(2, 0), 1200) << "the other levels' times still count";

    testing::internal::CaptureStderr();
    BeginGhostRace(1, 0);
    EXPECT_EQ(RacedGhostPath().count, 0);
    EXPECT_TRUE(Offer(1, 0, 1100)) << "any winning time beats none";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "reported once only";

    ForgetBestTimes();
    EXPECT_EQ(LoadQuietly(), "") << "the new file is good, and the old one stays aside";
    EXPECT_EQ(BestTime(1, 0), 1100);
    EXPECT_TRUE(fs::exists(file.string() + ".bad"));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, testing::ValuesIn(damageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             return info.param.name;
                         });

// The same level raced on a vehicle whose row has changed: the record is of other content.
TEST_F(BestTimes, ARecordOfAnotherVehicleRowIsNotTaken)
{
    ASSERT_TRUE(Offer(1, 2, 900));
    vehicleTable[2].maxSpeed += 1;
    ForgetBestTimes();
    const std::string errors = LoadQuietly();
    EXPECT_NE(errors.find("other levels or vehicles"), std::string::npos) << errors;
    EXPECT_EQ(BestTime(1, 2), noBestTime);
}

TEST_F(BestTimes, TheGhostPathReadBackIsThePathDrivenToTheBit)
{
    const int count = 777;
    FillPath(&path, count);
    ASSERT_TRUE(OfferWinningTime(5, 3, count, path));
    ForgetBestTimes();
    LoadQuietly();
    BeginGhostRace(5, 3);
    const GhostPath& raced = RacedGhostPath();
    ASSERT_EQ(raced.count, count);
    EXPECT_EQ(std::memcmp(raced.poses, path.poses, sizeof(GhostPose) * count), 0);

    // The ghost shows the pose of each step, and stays at its last one after its end.
    GhostPose pose;
    EXPECT_FALSE(GhostPoseAt(0, &pose));
    for (int step : {1, 2, 400, count}) {
        ASSERT_TRUE(GhostPoseAt(step, &pose));
        EXPECT_EQ(std::memcmp(&pose, &path.poses[step - 1], sizeof pose), 0) << step;
    }
    ASSERT_TRUE(GhostPoseAt(count + 500, &pose));
    EXPECT_EQ(std::memcmp(&pose, &path.poses[count - 1], sizeof pose), 0);
}

// The path driven is one pose a step, as the player's state stands after it, up to the
// buffer's size; a longer run keeps its beginning.
TEST_F(BestTimes, TheDrivenPathHoldsThePlayersPoseOfEachStepUpToItsSize)
{
    BeginGhostRace(1, 0);
    for (int i = 0; i < maxGhostPoses + 10; ++i) {
        player.segment = 2 + i / 100;
        player.originSegment = 2 + i / 120;
        player.position = Vec3{i * 0.5, -10, i * 2.0};
        player.heading = i * 1e-4;
        RecordGhostPose();
    }
    const GhostPath& driven = DrivenGhostPath();
    ASSERT_EQ(driven.count, maxGhostPoses);
    EXPECT_EQ(driven.poses[123].position.z, 246.0);
    EXPECT_EQ(driven.poses[123].segment, 3);
    EXPECT_EQ(driven.poses[maxGhostPoses - 1].heading, (maxGhostPoses - 1) * 1e-4);
}

// The ghost is drawn only where the player can see it without being blinded by it: on one of the
// three segments the view lists, and not within about two and a half vehicle lengths (100
// units) of the eye.
TEST_F(BestTimes, TheGhostIsDrawnOnlyOnTheListedSegmentsAndAwayFromTheEye)
{
    constexpr int ghostSegment = 3;
    constexpr int ghostParts = 3;   // the player's vehicle: body, wings, drive
    for (int i = 0; i < 10; ++i) path.poses[i] = GhostPose{ghostSegment, ghostSegment, {}, 0, 0, 0};
    path.count = 10;
    ASSERT_TRUE(OfferWinningTime(1, 0, path.count, path));
    BeginGhostRace(1, 0);
    struct GhostCase {
        double eyeDistance;
        int32_t firstVisible;
        int expectedEntries;
    };
    const GhostCase cases[] = {
        {150, ghostSegment, ghostParts},       // ahead, on the first listed segment
        {150, ghostSegment - 2, ghostParts},   // on the last listed segment
        {150, ghostSegment + 1, 0},            // behind the listed segments
        {150, ghostSegment - 3, 0},            // beyond them
        {99, ghostSegment, 0},                 // too close to the eye
        {0, ghostSegment, 0},
    };
    for (const GhostCase& c : cases) {
        View view = {};
        view.eye = Vec3{c.eyeDistance * 0.6, 0, c.eyeDistance * 0.8};
        view.firstVisibleSegment = c.firstVisible;
        AddGhostToView(5, &view);
        EXPECT_EQ(view.drawCount, c.expectedEntries)
            << "eye " << c.eyeDistance << " away, first listed segment " << c.firstVisible;
        for (int i = 0; i < view.drawCount; ++i) EXPECT_EQ(view.drawList[i].mover, ghostMover);
    }
}

}   // namespace
