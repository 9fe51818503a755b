// SPDX-License-Identifier: MIT
// The recording platform's keyboard and mouse: the key-down table, the key events of a pass,
// the virtual cursor and the mouse parameters (kept here; nothing on the machine changes).
#include <cstring>

#include "platform/InputRecorder.h"
#include "platform/Pass.h"
#include "platform/recording/RecordingState.h"

namespace {

// The key-down table by PC scan code: 1 while down.
uint8_t keyDown[scanCodeCount];

// Key events queued by a test for the next pass; scanCode with down 1 or 0. A full queue drops.
struct QueuedKey {
    int32_t scanCode;
    int32_t down;
};
constexpr int maxQueuedKeys = 64;
QueuedKey queuedKeys[maxQueuedKeys];
int queuedKeyCount = 0;

// The virtual cursor in screen pixels and the show count (the cursor shows while >= 0).
int32_t cursorX = 0, cursorY = 0;
int32_t cursorShowCount = 0;

// The mouse parameters (first threshold, second threshold, acceleration) as the game last set
// them; they start as a desktop's usual ones.
struct MouseParameters {
    int32_t values[3];
};
constexpr MouseParameters defaultMouseParameters = {{6, 10, 1}};
MouseParameters mouseParameters = defaultMouseParameters;

bool ValidScanCode(int scanCode) { return scanCode >= 0 && scanCode < scanCodeCount; }

Event KeyDownEvent(int scanCode)
{
    return Event{eventKeyDown, static_cast<uint32_t>(scanCode & scanCodeMask) << scanCodeShift, 0};
}

void Queue(int scanCode, int down)
{
    if (!ValidScanCode(scanCode) || queuedKeyCount == maxQueuedKeys) return;
    queuedKeys[queuedKeyCount++] = QueuedKey{scanCode, down};
}

}   // namespace

void ResetRecordedInput()
{
    std::memset(keyDown, 0, sizeof keyDown);
    ClearVirtualInput();
    queuedKeyCount = 0;
    cursorX = cursorY = 0;
    cursorShowCount = 0;
    mouseParameters = defaultMouseParameters;
}

void ApplyKeyEvent(int scanCode, int down)
{
    if (!ValidScanCode(scanCode)) return;
    keyDown[scanCode] = down ? 1 : 0;
    if (down) DeliverKeyDown(scanCode);
}

void ApplyMouseMotion(int32_t dx, int32_t dy)
{
    cursorX += dx;
    cursorY += dy;
}

void DeliverQueuedKeys()
{
    int count = queuedKeyCount;
    queuedKeyCount = 0;
    for (int i = 0; i < count; ++i) ApplyKeyEvent(queuedKeys[i].scanCode, queuedKeys[i].down);
}

void SetRecordedKey(int scanCode, int down)
{
    if (ValidScanCode(scanCode)) keyDown[scanCode] = down ? 1 : 0;
}

void QueueKeyDown(int scanCode) { Queue(scanCode, 1); }
void QueueKeyUp(int scanCode) { Queue(scanCode, 0); }

void DeliverKeyDown(int scanCode)
{
    if (!ValidScanCode(scanCode) || recordedCallbacks.keyDown == nullptr) return;
    Event event = KeyDownEvent(scanCode);
    recordedCallbacks.keyDown(&event);
}

void SetRecordedCursor(int32_t x, int32_t y)
{
    cursorX = x;
    cursorY = y;
}

int RecordedCursorShowCount() { return cursorShowCount; }

int IsKeyDown(int scanCode)
{
    return ValidScanCode(scanCode) ? keyDown[scanCode] | VirtualKeyDown(scanCode) : 0;
}

int IsPlayerKeyDown(int scanCode) { return ValidScanCode(scanCode) ? keyDown[scanCode] : 0; }

void AddVirtualMouseMotion(int32_t dx, int32_t dy) { ApplyMouseMotion(dx, dy); }

int GetMouseParameters(int32_t parameters[3])
{
    if (parameters == nullptr) return 0;
    std::memcpy(parameters, mouseParameters.values, sizeof mouseParameters.values);
    return 1;
}

int SetMouseParameters(const int32_t parameters[3])
{
    if (parameters == nullptr) return 0;
    std::memcpy(mouseParameters.values, parameters, sizeof mouseParameters.values);
    RecordCall(recordedSetMouseParameters, nullptr, parameters[0], parameters[1], parameters[2]);
    return 1;
}

int ShowCursor(int show)
{
    cursorShowCount += show ? 1 : -1;
    RecordCall(recordedShowCursor, nullptr, show, cursorShowCount);
    return cursorShowCount;
}

int GetCursorPosition(int32_t* x, int32_t* y)
{
    if (x == nullptr || y == nullptr) return 0;
    *x = cursorX;
    *y = cursorY;
    return 1;
}

int SetCursorPosition(int32_t x, int32_t y)
{
    cursorX = x;
    cursorY = y;
    RecordCall(recordedSetCursorPosition, nullptr, x, y);
    return 1;
}
