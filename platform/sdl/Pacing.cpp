// Pacing of the page flips (see Pacing.h). VELMORA_FPS sets the passes per second (default
// 30, 0 unpaced). Runs on SDL's dummy video driver are always unpaced: nobody watches them.
#include "platform/sdl/SdlState.h"

namespace {

// Sleeps shorter than this are left to a spin on the counter: the system's sleep may overshoot
// by about a millisecond.
constexpr uint64_t spinMilliseconds = 2;
constexpr uint64_t millisecondsPerSecond = 1000;

// The pace of the current run of the main loop. Written by BeginPacing and PaceFrame.
PaceClock paceClock = {0, 0};

void WaitUntil(uint64_t target)
{
    uint64_t ticksPerMillisecond = SDL_GetPerformanceFrequency() / millisecondsPerSecond;
    if (ticksPerMillisecond == 0) ticksPerMillisecond = 1;
    for (;;) {
        uint64_t now = SDL_GetPerformanceCounter();
        if (now >= target) return;
        uint64_t remaining = (target - now) / ticksPerMillisecond;
        if (remaining >= spinMilliseconds) SDL_Delay(static_cast<uint32_t>(remaining - 1));
    }
}

}  // namespace

uint64_t NextPaceTarget(PaceClock* clock, uint64_t now)
{
    if (clock->period == 0) return now;
    bool farBehind = clock->deadline != 0 && now > clock->deadline + resyncPeriods * clock->period;
    if (clock->deadline == 0 || farBehind) {
        clock->deadline = now + clock->period;
        return now;
    }
    uint64_t target = clock->deadline;
    clock->deadline += clock->period;
    return target;
}

void BeginPacing()
{
    int32_t rate = ReadIntegerSetting("VELMORA_FPS", defaultPassesPerSecond, 0, maxPassesPerSecond);
    if (videoState.dummyDriver) rate = 0;
    paceClock.period = rate > 0 ? SDL_GetPerformanceFrequency() / static_cast<uint64_t>(rate) : 0;
    paceClock.deadline = 0;
}

void PaceFrame()
{
    uint64_t target = NextPaceTarget(&paceClock, SDL_GetPerformanceCounter());
    WaitUntil(target);
}
