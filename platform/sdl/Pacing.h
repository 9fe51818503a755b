// The pace of the passes. The game has no clock: every rate in it is per pass, so the page
// flip holds the passes to a fixed rate. Deadlines follow one another at a fixed period on the
// high-resolution counter, independent of the display's refresh (60 Hz, 144 Hz or variable):
// a pass that ends early waits for its deadline, a pass that ends a little late is made up by
// the next ones, and after a long stall the deadlines start afresh instead of racing.
#pragma once

#include <cstdint>

constexpr int32_t defaultPassesPerSecond = 30;
constexpr int32_t maxPassesPerSecond = 1000;
// How far behind its deadline a pass may end before the deadlines start afresh, in periods.
constexpr uint64_t resyncPeriods = 2;

// Deadlines in ticks of the performance counter.
struct PaceClock {
    uint64_t period;           // ticks per pass; 0 means unpaced
    uint64_t deadline;         // when the current pass should end; 0 before the first pass
};

// Called when a pass ends at now. Returns the tick to wait for before the next pass starts
// (now or earlier means no wait) and moves the deadline on by one period.
uint64_t NextPaceTarget(PaceClock* clock, uint64_t now);
