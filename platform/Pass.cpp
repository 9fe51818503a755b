// SPDX-License-Identifier: MIT
// The order of a pass shared by both platforms, the pass limit, and the virtual keys.
#include "platform/Pass.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/InputRecorder.h"

namespace {

constexpr int32_t maxPassLimit = 2147483647;

// The keys a program holds down (SetVirtualKey), by PC scan code.
uint8_t virtualKeys[scanCodeCount];

// Key-down events a program asked for (PressVirtualKey), delivered in the next pass after the
// platform's own events: virtualPresses[0 .. virtualPressCount). A full queue drops further
// presses.
constexpr int maxVirtualPresses = 16;
uint8_t virtualPresses[maxVirtualPresses];
int virtualPressCount = 0;

bool ValidScanCode(int scanCode) { return scanCode >= 0 && scanCode < scanCodeCount; }

// A callback may ask for more presses while these are delivered; they wait for the next pass.
void DeliverVirtualPresses(KeyDownCallback keyDown)
{
    uint8_t pending[maxVirtualPresses];
    int count = virtualPressCount;
    std::memcpy(pending, virtualPresses, sizeof pending);
    virtualPressCount = 0;
    if (keyDown == nullptr) return;
    for (int i = 0; i < count; ++i) {
        Event event = {eventKeyDown, static_cast<uint32_t>(pending[i]) << scanCodeShift, 0};
        keyDown(&event);
    }
}

}   // namespace

int32_t ReadPassLimit()
{
    const char* text = RunSetting("VELMORA_FRAMES");
    if (text == nullptr || text[0] == '\0') return noPassLimit;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > maxPassLimit) {
        std::fprintf(stderr, "VELMORA_FRAMES=%s: not a whole number from 0 to %d; ignored\n", text,
                     maxPassLimit);
        return noPassLimit;
    }
    return static_cast<int32_t>(value);
}

int RunSharedPass(RegisteredCallbacks* callbacks, const PassPlatform& platform, int32_t pass,
                  int32_t passLimit)
{
    platform.beginPass();
    BeginPollRecording(callbacks, pass);
    platform.pollEvents(pass);
    EndPollRecording(callbacks);
    DeliverVirtualPresses(callbacks->keyDown);
    if (callbacks->logic != nullptr) callbacks->logic();
    if (platform.active() && callbacks->draw != nullptr) platform.drawFrames(callbacks->draw);
    if (callbacks->passEnd != nullptr) callbacks->passEnd(pass);
    return passLimit != noPassLimit && pass >= passLimit - 1 ? 1 : 0;
}


int VirtualKeyDown(int scanCode) { return ValidScanCode(scanCode) ? virtualKeys[scanCode] : 0; }

void SetVirtualKey(int scanCode, int down)
{
    if (ValidScanCode(scanCode)) virtualKeys[scanCode] = down ? 1 : 0;
}

void PressVirtualKey(int scanCode)
{
    if (!ValidScanCode(scanCode) || virtualPressCount == maxVirtualPresses) return;
    virtualPresses[virtualPressCount++] = static_cast<uint8_t>(scanCode);
}

void ClearVirtualInput()
{
    std::memset(virtualKeys, 0, sizeof virtualKeys);
    virtualPressCount = 0;
}
