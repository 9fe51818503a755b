// SPDX-License-Identifier: MIT
// The pace of the passes. The game has no clock: every rate in it is per pass, so the page
// flip holds the passes to a fixed rate. Deadlines follow one another at a fixed period on the
// high-resolution counter, independent of the display's refresh (60 Hz, 144 Hz or variable):
// a pass that ends early waits for its deadline, a pass that ends a little late is made up by
// the next ones, and after a long stall the deadlines start afresh instead of racing.
//
// Drawing between passes: where the game's draw callback can draw the view blended between its
// last two steps (SetDrawBetweenPasses), the display's refresh rate (or VELMORA_REFRESH) is
// above the pass rate, and VELMORA_INTERPOLATE is not 0, each pass draws a frame at every
// refresh tick that falls before the pass's deadline, on a second clock of fixed period. With
// vsync the present itself waits for the retrace and the ticks fall in step with it.
#pragma once

#include <cstdint>

constexpr int32_t defaultPassesPerSecond = 30;
constexpr int32_t maxPassesPerSecond = 1000;
constexpr int32_t maxRefreshRate = 1000;
// How far behind its deadline a pass may end before the deadlines start afresh, in periods.
constexpr uint64_t resyncPeriods = 2;

// Deadlines in ticks of the performance counter.
struct PaceClock {
    uint64_t period;     // ticks per pass; 0 means unpaced
    uint64_t deadline;   // when the current pass should end; 0 before the first pass
};

// Waits until the performance counter reaches target: sleeps for all of it but the last quarter
// of a millisecond, which it spins (a sleep may wake late; the spin keeps the deadline).
void WaitUntilTick(uint64_t target);

// Called when a pass ends at now. Returns the tick to wait for before the next pass starts
// (now or earlier means no wait) and moves the deadline on by one period.
uint64_t NextPaceTarget(PaceClock* clock, uint64_t now);

// Refresh ticks in ticks of the performance counter.
struct FrameClock {
    uint64_t period;   // ticks per refresh
    uint64_t next;     // when the next frame is due; 0 before the first
};

// The tick to draw the pass's next frame at, or 0 when it would fall at or after passDeadline
// (the pass has drawn its frames). The ticks keep their cadence from the first frame on, as a
// display's refreshes do: a frame late by less than a refresh is drawn at once, and a clock that
// fell further behind skips the ticks it missed rather than racing through them.
uint64_t NextFrameTick(FrameClock* clock, uint64_t now, uint64_t passDeadline);

// How far a frame drawn at tick lies into the pass that began at passStart, 0 to 1.
float BlendAt(uint64_t tick, uint64_t passStart, uint64_t passPeriod);
