// SPDX-License-Identifier: MIT
// The steady state allocates nothing: the whole game, started on the recording platform in the
// generated data folder and driven by an input script, runs passes of the vehicle selection's
// turning preview and passes of a race (accelerating, steering, the mouse) without a single
// heap allocation; so does a race with the race display, best times and a ghost. Every malloc, calloc, realloc and operator new of this program is counted
// (tests/support/CountingAllocator.h); the pass-end callback takes the count after each pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/BestTimes.h"
#include "app/FrameView.h"
#include "app/Ghost.h"
#include "app/Screens.h"
#include "app/Startup.h"
#include "platform/Features.h"
#include "platform/Script.h"
#include "sim/Driving.h"
#include "platform/recording/Recording.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GeneratedData.h"

namespace {

// The run: the menu at pass 3, the selection at pass 6, the race at pass 60; then bursts of
// speed, turns, roll, pitch and height, and mouse motion, slow enough that the race is still on
// at the last pass.
const char* const inputScript =
    "3 down A\n4 up A\n"
    "6 down Enter\n7 up Enter\n"
    "60 down Enter\n61 up Enter\n"
    "62 down Up\n70 up Up\n"
    "80 down Left\n90 up Left\n"
    "100 mouse 30 -10\n105 mouse -12 4\n"
    "110 down Up\n115 up Up\n"
    "120 down Right\n128 up Right\n"
    "140 down N\n145 up N\n150 down M\n155 up M\n"
    "160 down A\n163 up A\n166 down Z\n169 up Z\n"
    "175 down D\n180 up D\n185 down C\n190 up C\n"
    "200 down Down\n206 up Down\n"
    "220 mouse -40 20\n"
    "230 down Up\n236 up Up\n";

constexpr int passCount = 300;
// The passes counted: the preview after its first passes, the race from some passes after its
// start (the level's loading belongs to the start) to the end.
constexpr int firstPreviewPass = 12;
constexpr int lastPreviewPass = 58;
constexpr int firstRacePass = 66;

struct PassRecord {
    int32_t state;      // the screen at the end of the pass
    long allocations;   // made during the pass
    bool ran;
};

PassRecord passRecords[passCount];
long countAtLastPassEnd = 0;

void NotePassEnd(int32_t pass)
{
    const long now = AllocationCount();
    if (pass >= 0 && pass < passCount)
        passRecords[pass] = {screenState, now - countAtLastPassEnd, true};
    countAtLastPassEnd = now;
}

// The counted passes in [first, last] that allocated or were not on the expected screen:
// "pass N (screen S): K allocations", the first few of them and how many there are in all.
std::string Faults(int first, int last, int32_t expectedState)
{
    constexpr int listed = 8;
    std::string faults;
    int count = 0;
    for (int pass = first; pass <= last; ++pass) {
        const PassRecord& record = passRecords[pass];
        if (record.ran && record.state == expectedState && record.allocations == 0) continue;
        if (++count <= listed) {
            faults += "pass " + std::to_string(pass) + " (screen " + std::to_string(record.state) +
                      (record.ran ? "" : ", not run") + "): " + std::to_string(record.allocations) +
                      " allocations\n";
        }
    }
    if (count > listed) faults += std::to_string(count) + " passes in all\n";
    return faults;
}

// Runs the game over the script, counting each pass's allocations into passRecords;
// passEnd is called after each pass and must call NotePassEnd.
void RunCountedGameWith(void (*passEnd)(int32_t))
{
    ASSERT_EQ(chdir(GeneratedDataFolder().c_str()), 0);
    unsetenv("VELMORA_INPUT");
    unsetenv("VELMORA_TRACE");
    setenv("VELMORA_FRAMES", std::to_string(passCount).c_str(), 1);
    setenv("VELMORA_SEED", "7", 1);
    ResetRecordingPlatform();
    // Three frames a pass, as on a 90 Hz display: the frames drawn between passes, with their
    // blended views, allocate nothing either.
    SetRecordedFramesPerPass(3);
    ASSERT_GT(LoadScriptFromMemory(inputScript, static_cast<int>(std::strlen(inputScript)),
                                   "no-allocation script"),
              0);
    // Registered before the start-up, which leaves the pass-end callback to the trace (off).
    RegisterPassEndCallback(passEnd);
    for (PassRecord& record : passRecords) record = {};

    char program[] = "velmora";
    char* argv[] = {program, nullptr};
    const long beforeRun = AllocationCount();
    countAtLastPassEnd = beforeRun;
    ASSERT_EQ(RunGame(1, argv), 0);

    // The start-up loads pictures and meshes into the heap: the counter must have seen them.
    ASSERT_GT(AllocationCount() - beforeRun, 100);
    ASSERT_TRUE(passRecords[passCount - 1].ran)
        << "the pass-end callback did not see the whole run";
    EXPECT_EQ(Faults(firstPreviewPass, lastPreviewPass, screenVehicleSelect), "");
    EXPECT_EQ(Faults(firstRacePass, passCount - 1, screenRace), "");
    unsetenv("VELMORA_FRAMES");
    unsetenv("VELMORA_SEED");
}

TEST(NoAllocation, PreviewAndRacePassesAllocateNothing)
{
    if (!HaveGeneratedData()) GTEST_SKIP() << NoGeneratedData();
#ifdef VELMORA_HOOKED_ALLOCATOR
    ASSERT_NE(hooksInstalled, 0);
#endif
    RunCountedGameWith(NotePassEnd);
}

// The race display, best times and the ghost: a best run of level 1 is on file for every
// vehicle, a ghost parked some pieces down the track, so that the race draws the display's
// lines and the ghost's parts while the player drives up to it.
constexpr int ghostSegment = 4;
int ghostDrawnPasses = 0;

void NoteGhostDrawn(int32_t pass)
{
    NotePassEnd(pass);
    if (screenState != screenRace) return;
    const View& view = FrameView(1.0f);
    for (int i = 0; i < view.drawCount; ++i) {
        if (view.drawList[i].mover == ghostMover) {
            ++ghostDrawnPasses;
            return;
        }
    }
}

void PutBestRunsOnFile()
{
    GhostPath path = {new GhostPose[maxGhostPoses](), passCount};
    for (int i = 0; i < path.count; ++i) {
        path.poses[i].segment = ghostSegment;
        path.poses[i].originSegment = ghostSegment;
    }
    FillVehicleTable();   // as the start-up does: the records hold digests of the rows
    LoadBestTimes();
    for (int vehicle = 0; vehicle < bestTimeVehicles; ++vehicle)
        ASSERT_TRUE(OfferWinningTime(1, vehicle, path.count, path)) << vehicle;
    ForgetBestTimes();
    delete[] path.poses;
}

TEST(NoAllocation, RaceDisplayAndGhostAllocateNothing)
{
    if (!HaveGeneratedData()) GTEST_SKIP() << NoGeneratedData();
    ASSERT_EQ(chdir(GeneratedDataFolder().c_str()), 0);
    const std::string home = testing::TempDir() + "velmora-alloc-" + std::to_string(getpid());
    ASSERT_EQ(setenv("XDG_DATA_HOME", home.c_str(), 1), 0);
    gameFeatures = {1, 1, 1};
    PutBestRunsOnFile();
    ghostDrawnPasses = 0;
    RunCountedGameWith(NoteGhostDrawn);
    gameFeatures = {0, 0, 0};
    ForgetBestTimes();
    std::filesystem::remove_all(home);
    unsetenv("XDG_DATA_HOME");
    EXPECT_GT(ghostDrawnPasses, 0) << "the ghost was never drawn: the run shows nothing of it";
}

}   // namespace
