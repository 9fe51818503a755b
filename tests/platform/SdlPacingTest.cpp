// SPDX-License-Identifier: MIT
// The pace of the passes, on made-up counter readings (no sleeping, no clock).
#include <gtest/gtest.h>

#include "platform/sdl/Pacing.h"

namespace {

TEST(SdlPacing, DeadlinesKeepTheirCadence)
{
    struct Step {
        uint64_t now;        // when the pass ends
        uint64_t target;     // when the next may start
        uint64_t deadline;   // the deadline afterwards
        const char* what;
    };
    const Step steps[] = {
        {1000, 1000, 1100, "first pass: no wait"},
        {1040, 1100, 1200, "early: wait for the deadline"},
        {1230, 1200, 1300, "a little late: no wait, cadence kept"},
        {1290, 1300, 1400, "early again"},
        {1600, 1400, 1500, "two periods late: still made up"},
        {1801, 1801, 1901, "more than two periods late: start afresh"},
        {1850, 1901, 2001, "on the new cadence"},
    };
    PaceClock clock = {100, 0};
    for (const Step& step : steps) {
        EXPECT_EQ(NextPaceTarget(&clock, step.now), step.target) << step.what;
        EXPECT_EQ(clock.deadline, step.deadline) << step.what;
    }
}

// Passes of uneven length, none longer than the period, start exactly one period apart.
TEST(SdlPacing, UnevenPassesStartEvenly)
{
    PaceClock clock = {1000, 0};
    uint64_t start = NextPaceTarget(&clock, 5000);
    const uint64_t work[] = {10, 999, 400, 0, 700, 1, 950};
    for (int i = 0; i < 7; ++i) {
        uint64_t next = NextPaceTarget(&clock, start + work[i]);
        EXPECT_EQ(next, start + 1000) << "pass " << i;
        start = next;
    }
}

TEST(SdlPacing, UnpacedNeverWaits)
{
    PaceClock clock = {0, 0};
    EXPECT_EQ(NextPaceTarget(&clock, 10), 10u);
    EXPECT_EQ(NextPaceTarget(&clock, 11), 11u);
}

// The frames of one pass fall on the refresh clock and stop before the pass's deadline. The
// clock keeps its cadence: a frame a little late is drawn at once, and after a stall the ticks
// that were missed are skipped, not drawn one after another.
TEST(SdlPacing, FramesFallOnRefreshTicksWithinThePass)
{
    struct Step {
        uint64_t now;
        uint64_t deadline;
        uint64_t tick;   // 0: no more frames in this pass
        const char* what;
    };
    const Step steps[] = {
        {700, 1000, 700, "first frame: at once"},
        {705, 1000, 800, "next one refresh later"},
        {850, 1000, 900, "third"},
        {905, 1000, 0, "the fourth would fall on the deadline"},
        {1030, 1300, 1000, "next pass, a little late: its first tick at once"},
        {1035, 1300, 1100, "then on the same cadence"},
        {1450, 1600, 1400, "after a stall: the latest tick missed, not the ones before"},
        {1460, 1600, 1500, "and on"},
        {1560, 1600, 0, "the pass is over"},
    };
    FrameClock clock = {100, 0};
    for (const Step& step : steps)
        EXPECT_EQ(NextFrameTick(&clock, step.now, step.deadline), step.tick) << step.what;
}

// With a refresh that does not divide the pass (144 Hz against 30 passes a second: 4.8 frames a
// pass) passes draw 4 or 5 frames, and over many passes the frames keep the refresh rate.
TEST(SdlPacing, UnevenRefreshKeepsItsRateOverManyPasses)
{
    const uint64_t pass = 4800, refresh = 1000;   // 4.8 frames a pass
    FrameClock clock = {refresh, 0};
    int total = 0;
    const int passes = 50;
    for (int i = 0; i < passes; ++i) {
        uint64_t start = 10000 + pass * static_cast<uint64_t>(i);
        int frames = 0;
        for (uint64_t now = start; (now = NextFrameTick(&clock, now, start + pass)) != 0; ++now)
            ++frames;
        EXPECT_TRUE(frames == 4 || frames == 5) << "pass " << i << ": " << frames;
        total += frames;
    }
    EXPECT_NEAR(total, passes * 4.8, 1.0);
}

TEST(SdlPacing, BlendIsTheShareOfThePassGone)
{
    struct Case {
        uint64_t tick;
        uint64_t period;
        float blend;
    };
    const Case cases[] = {
        {1000, 300, 0.0f}, {1150, 300, 0.5f}, {1299, 300, 299.0f / 300.0f},
        {1300, 300, 1.0f}, {1900, 300, 1.0f}, {900, 300, 0.0f},
        {1150, 0, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BlendAt(c.tick, 1000, c.period), c.blend) << c.tick << " " << c.period;
}

}   // namespace
