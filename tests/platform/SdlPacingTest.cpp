// The pace of the passes, on made-up counter readings (no sleeping, no clock).
#include <gtest/gtest.h>

#include "platform/sdl/Pacing.h"

namespace {

TEST(SdlPacing, DeadlinesKeepTheirCadence)
{
    struct Step {
        uint64_t now;          // when the pass ends
        uint64_t target;       // when the next may start
        uint64_t deadline;     // the deadline afterwards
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

}  // namespace
