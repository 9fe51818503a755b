// SPDX-License-Identifier: MIT
// The wait between passes: how much of a core it takes to hold a pass to its deadline. Each
// iteration waits for a deadline one pass (1/30 s) ahead, as the main loop does after a pass
// that took no time; the benchmark's CPU column against its real time is the share of a core
// the waiting costs (counter "busyShare"), and "medianLateMicroseconds" how late the wait ends
// (on a loaded machine the system wakes sleepers late, and a spin would be pre-empted as well).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <ctime>

#include "platform/sdl/Pacing.h"

namespace {

double ThreadSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr int passesMeasured = 60;

void BM_WaitForPassDeadline(benchmark::State& state)
{
    const uint64_t period = SDL_GetPerformanceFrequency() /
                            static_cast<uint64_t>(defaultPassesPerSecond);
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    double busy = 0.0;
    double late[passesMeasured] = {};
    int passes = 0;
    for (auto _ : state) {
        uint64_t deadline = SDL_GetPerformanceCounter() + period;
        double before = ThreadSeconds();
        WaitUntilTick(deadline);
        busy += ThreadSeconds() - before;
        uint64_t over = SDL_GetPerformanceCounter() - deadline;
        if (passes < passesMeasured)
            late[passes++] = static_cast<double>(over) / static_cast<double>(frequency);
    }
    std::sort(late, late + passes);
    state.counters["busyShare"] = busy * defaultPassesPerSecond /
                                  static_cast<double>(state.iterations());
    state.counters["medianLateMicroseconds"] = passes > 0 ? late[passes / 2] * 1e6 : 0.0;
}
BENCHMARK(BM_WaitForPassDeadline)
    ->Iterations(passesMeasured)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}   // namespace
