// SPDX-License-Identifier: MIT
// Pacing of the passes and of the frames between them (see Pacing.h). VELMORA_FPS sets the
// passes per second (default 30, 0 unpaced), VELMORA_REFRESH the frames per second where the
// display reports no refresh rate, VELMORA_INTERPOLATE=0 (or `interpolate = no` in the player's
// settings file) keeps one frame per pass. Runs on SDL's
// dummy video driver are unpaced, as nobody watches them, unless VELMORA_REFRESH is set: then
// they are paced and draw between passes as a display of that rate would. VELMORA_CLOCK=step
// replaces the time by a clock that only moves when the pacing waits (to the tick waited for)
// and by one refresh period for every frame drawn between passes: a run as on a 90 Hz display
// then draws exactly three frames a pass on any machine, at once, for tests.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/sdl/PlayerSettings.h"
#include "platform/sdl/SdlState.h"

namespace {

// The system's sleep may wake this long after the time asked for (a timer's slack and the
// scheduler's latency, typically 50 to 100 microseconds): the waiting sleeps until this much
// before the deadline and spins on the counter for the rest.
constexpr uint64_t spinMicroseconds = 250;
constexpr uint64_t microsecondsPerSecond = 1000000;
constexpr uint64_t nanosecondsPerSecond = 1000000000;
// The stepped clock counts nanoseconds, whatever the machine's counter does.
constexpr uint64_t stepClockFrequency = nanosecondsPerSecond;

// VELMORA_CLOCK=step: the time the pacing reads. Written by BeginPacing, WaitUntilTick and
// DrawPassFrames; 0 stepped means the performance counter is read.
struct SteppedClock {
    int32_t stepped;
    uint64_t now;
};
SteppedClock steppedClock = {0, 0};

// The pace of the current run of the main loop. Written by BeginPacing and PaceFrame, or by
// BeginPassPacing when drawing between passes.
PaceClock paceClock = {0, 0};

// Drawing between passes: the refresh ticks, and where the current pass stands. Written by
// BeginPacing, BeginPassPacing, DrawPassFrames and CountPresent.
struct BetweenPasses {
    int32_t drawCallbackBlends;   // SetDrawBetweenPasses: the game draws blended views
    int32_t on;                   // this run draws between passes
    FrameClock frames;
    uint64_t passStart;    // the tick the current pass began
    float blend;           // FrameBlend: 1 whenever one frame is drawn per pass
    int32_t frameInPass;   // FrameInPass: the draw callback's calls in this pass so far
    int32_t presents;      // frames presented in the current pass
};
BetweenPasses between = {0, 0, {0, 0}, 0, 1.0f, 0, 0};

// The refresh rate of the display the window is on, in Hz; 0 when it reports none.
int32_t DisplayRefreshRate()
{
    if (videoState.window == nullptr || videoState.dummyDriver) return 0;
    SDL_DisplayMode mode = {};
    int index = SDL_GetWindowDisplayIndex(videoState.window);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void SleepTicks(uint64_t ticks, uint64_t frequency)
{
    uint64_t seconds = ticks / frequency;
    uint64_t nanoseconds = (ticks % frequency) * nanosecondsPerSecond / frequency;
    std::this_thread::sleep_for(std::chrono::seconds(seconds) +
                                std::chrono::nanoseconds(nanoseconds));
}

uint64_t ClockNow()
{
    return steppedClock.stepped ? steppedClock.now : SDL_GetPerformanceCounter();
}

uint64_t ClockFrequency()
{
    return steppedClock.stepped ? stepClockFrequency : SDL_GetPerformanceFrequency();
}

}   // namespace

void WaitUntilTick(uint64_t target)
{
    if (steppedClock.stepped) {
        if (target > steppedClock.now) steppedClock.now = target;
        return;
    }
    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t spinTicks = frequency / microsecondsPerSecond * spinMicroseconds;
    for (;;) {
        uint64_t now = SDL_GetPerformanceCounter();
        if (now >= target) return;
        if (target - now > spinTicks) SleepTicks(target - now - spinTicks, frequency);
    }
}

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

uint64_t NextFrameTick(FrameClock* clock, uint64_t now, uint64_t passDeadline)
{
    if (clock->next == 0) {
        clock->next = now;
    } else if (clock->period > 0 && clock->next + clock->period <= now) {
        clock->next += (now - clock->next) / clock->period * clock->period;
    }
    if (clock->next >= passDeadline) return 0;
    uint64_t tick = clock->next;
    clock->next += clock->period;
    return tick;
}

float BlendAt(uint64_t tick, uint64_t passStart, uint64_t passPeriod)
{
    if (passPeriod == 0 || tick <= passStart) return 0.0f;
    if (tick - passStart >= passPeriod) return 1.0f;
    return static_cast<float>(static_cast<double>(tick - passStart) /
                              static_cast<double>(passPeriod));
}

void BeginPacing()
{
    int32_t rate = ReadIntegerSetting("VELMORA_FPS", defaultPassesPerSecond, 0, maxPassesPerSecond);
    int32_t requested = ReadIntegerSetting("VELMORA_REFRESH", 0, 0, maxRefreshRate);
    if (videoState.dummyDriver && requested == 0) rate = 0;
    int32_t refresh = DisplayRefreshRate();
    if (refresh == 0) refresh = requested;
    const bool wanted = ReadIntegerSetting("VELMORA_INTERPOLATE", 1, 0, 1) != 0;
    const char* clock = RunSetting("VELMORA_CLOCK");
    steppedClock.stepped = clock != nullptr && SDL_strcmp(clock, "step") == 0 ? 1 : 0;
    if (clock != nullptr && clock[0] != '\0' && !steppedClock.stepped)
        std::fprintf(stderr, "VELMORA_CLOCK=%s: not \"step\"; ignored\n", clock);
    steppedClock.now = 1;   // 0 stands for "not yet" in the clocks' deadlines
    uint64_t frequency = ClockFrequency();
    paceClock.period = rate > 0 ? frequency / static_cast<uint64_t>(rate) : 0;
    paceClock.deadline = 0;
    between.on = between.drawCallbackBlends && playerSettings.interpolate && wanted && rate > 0 &&
                         refresh > rate
                     ? 1
                     : 0;
    between.frames = FrameClock{between.on ? frequency / static_cast<uint64_t>(refresh) : 0, 0};
    between.blend = 1.0f;
}

void PaceFrame()
{
    uint64_t target = NextPaceTarget(&paceClock, ClockNow());
    WaitUntilTick(target);
}

int DrawingBetweenPasses() { return between.on; }

void BeginPassPacing()
{
    between.presents = 0;
    between.frameInPass = 0;
    between.blend = 1.0f;
    if (!between.on) return;
    uint64_t target = NextPaceTarget(&paceClock, ClockNow());
    WaitUntilTick(target);
    between.passStart = target;
}

void DrawPassFrames(DrawCallback draw)
{
    if (!between.on) {
        draw();
        return;
    }
    // Every pass draws at least its first frame, late or not: the game's step runs in it.
    for (;;) {
        uint64_t now = ClockNow();
        uint64_t tick = NextFrameTick(&between.frames, now, paceClock.deadline);
        if (tick == 0 && between.frameInPass > 0) break;
        if (tick == 0) tick = now;
        WaitUntilTick(tick);
        between.blend = BlendAt(tick, between.passStart, paceClock.period);
        draw();
        ++between.frameInPass;
        if (steppedClock.stepped) steppedClock.now = tick + between.frames.period;
        if (mainLoop.quitRequested || !mainLoop.active) break;
    }
    between.blend = 1.0f;
}

void CountPresent() { ++between.presents; }

int32_t PassPresentCount() { return between.presents; }

float FrameBlend() { return between.blend; }

int32_t FrameInPass() { return between.frameInPass; }

void SetDrawBetweenPasses(int on) { between.drawCallbackBlends = on != 0 ? 1 : 0; }
