// SPDX-License-Identifier: MIT
// Game controllers (see Gamepad.h): SDL's game controller events mapped onto PC scan codes.
//
// Every control of a pad that gives a key is a source: one per button and one per direction of
// each axis. A pad keeps the sources it holds as bits; padHolds counts, per scan code, the
// sources of all pads that hold it, and the key goes down on the first and up on the last.
#include "platform/sdl/Gamepad.h"

#include <cstdio>
#include <cstring>

#include "platform/sdl/SdlState.h"

namespace {

// A key as a pad gives it: its PC scan code and the character the keyboard's key has.
struct PadKey {
    uint8_t scanCode;   // 0: the control gives no key
    uint8_t charCode;
};

constexpr PadKey noKey = {0, 0};
constexpr PadKey keyUp = {scanUp, 0};
constexpr PadKey keyDown = {scanDown, 0};
constexpr PadKey keyLeft = {scanLeft, 0};
constexpr PadKey keyRight = {scanRight, 0};
constexpr PadKey keyEnter = {scanEnter, '\r'};
constexpr PadKey keyEsc = {scanEsc, 27};
constexpr PadKey keyN = {scanN, 'n'};
constexpr PadKey keyM = {scanM, 'm'};
constexpr PadKey keyA = {scanA, 'a'};
constexpr PadKey keyZ = {scanZ, 'z'};
constexpr PadKey keyD = {scanD, 'd'};
constexpr PadKey keyC = {scanC, 'c'};

struct ButtonMapping {
    SDL_GameControllerButton button;
    PadKey key;
};

constexpr ButtonMapping buttonMappings[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, keyUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, keyDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, keyLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, keyRight},
    {SDL_CONTROLLER_BUTTON_A, keyEnter},        {SDL_CONTROLLER_BUTTON_START, keyEnter},
    {SDL_CONTROLLER_BUTTON_B, keyEsc},          {SDL_CONTROLLER_BUTTON_BACK, keyEsc},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, keyN}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, keyM},
};

// The keys of an axis below and above its centre; triggers only go one way.
struct AxisMapping {
    SDL_GameControllerAxis axis;
    PadKey negative;
    PadKey positive;
};

constexpr AxisMapping axisMappings[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, keyLeft, keyRight},
    {SDL_CONTROLLER_AXIS_LEFTY, keyUp, keyDown},   // SDL's y grows downwards
    {SDL_CONTROLLER_AXIS_RIGHTX, keyN, keyM},
    {SDL_CONTROLLER_AXIS_RIGHTY, keyA, keyZ},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, noKey, keyC},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, noKey, keyD},
};

// Sources: buttons 0 .. buttonCount - 1, then two per axis (negative, positive).
constexpr int buttonCount = SDL_CONTROLLER_BUTTON_MAX;
constexpr int axisCount = SDL_CONTROLLER_AXIS_MAX;
constexpr int sourceCount = buttonCount + 2 * axisCount;
static_assert(sourceCount <= 64, "a pad's held sources are the bits of one uint64_t");

constexpr int AxisSource(int axis, bool positive)
{
    return buttonCount + 2 * axis + (positive ? 1 : 0);
}

struct SourceKeys {
    PadKey keys[sourceCount];
};

constexpr SourceKeys BuildSourceKeys()
{
    SourceKeys table{};
    for (const ButtonMapping& mapping : buttonMappings) table.keys[mapping.button] = mapping.key;
    for (const AxisMapping& mapping : axisMappings) {
        table.keys[AxisSource(mapping.axis, false)] = mapping.negative;
        table.keys[AxisSource(mapping.axis, true)] = mapping.positive;
    }
    return table;
}

// The key of each source; scanCode 0 where the control gives none.
constexpr SourceKeys sourceKeys = BuildSourceKeys();

// An open pad. controller is null for a free slot.
struct PadSlot {
    SDL_GameController* controller;
    SDL_JoystickID instanceId;   // SDL's id of the pad, which its events carry
    uint64_t held;               // bit per source (see AxisSource) that holds its key
};

// The open pads; written by the plug events, read by every pad event.
PadSlot padSlots[maxGamepads];

// Per PC scan code, how many sources of all pads hold it down.
uint8_t padHolds[scanCodeCount];

bool ValidSlot(int slot) { return slot >= 0 && slot < maxGamepads; }

void HoldSource(int slot, int source, bool hold)
{
    uint64_t bit = uint64_t{1} << source;
    bool holding = (padSlots[slot].held & bit) != 0;
    PadKey key = sourceKeys.keys[source];
    if (hold == holding || key.scanCode == 0) return;
    if (hold) {
        padSlots[slot].held |= bit;
        if (padHolds[key.scanCode]++ == 0) HandlePadKey(key.scanCode, key.charCode, 1);
    } else {
        padSlots[slot].held &= ~bit;
        if (--padHolds[key.scanCode] == 0) HandlePadKey(key.scanCode, key.charCode, 0);
    }
}

// One direction of an axis, with hysteresis: value is measured towards that direction.
void UpdateDirection(int slot, int source, int32_t value)
{
    bool holding = (padSlots[slot].held & (uint64_t{1} << source)) != 0;
    if (!holding && value > gamepadPressThreshold) HoldSource(slot, source, true);
    if (holding && value < gamepadDeadZone) HoldSource(slot, source, false);
}

int SlotOfInstance(SDL_JoystickID instanceId)
{
    for (int slot = 0; slot < maxGamepads; ++slot) {
        if (padSlots[slot].controller != nullptr && padSlots[slot].instanceId == instanceId)
            return slot;
    }
    return -1;
}

void ClosePad(int slot)
{
    ReleasePad(slot);
    SDL_GameControllerClose(padSlots[slot].controller);
    padSlots[slot] = PadSlot{};
}

// A pad unplugged while its removal could not be handled leaves a slot whose controller is no
// longer attached; such slots are freed before a new pad takes one.
void CloseDetachedPads()
{
    for (int slot = 0; slot < maxGamepads; ++slot) {
        if (padSlots[slot].controller != nullptr &&
            !SDL_GameControllerGetAttached(padSlots[slot].controller)) {
            ClosePad(slot);
        }
    }
}

// deviceIndex as SDL_CONTROLLERDEVICEADDED gives it. A pad already open is left alone.
void OpenPad(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SlotOfInstance(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;
    CloseDetachedPads();
    for (int slot = 0; slot < maxGamepads; ++slot) {
        if (padSlots[slot].controller != nullptr) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (controller == nullptr) {
            std::fprintf(stderr, "game controller %d: cannot open: %s\n", deviceIndex,
                         SDL_GetError());
            return;
        }
        padSlots[slot].controller = controller;
        padSlots[slot].instanceId = SDL_JoystickInstanceID(
            SDL_GameControllerGetJoystick(controller));
        padSlots[slot].held = 0;
        return;
    }
}

void RemovePad(SDL_JoystickID instanceId)
{
    int slot = SlotOfInstance(instanceId);
    if (slot >= 0) ClosePad(slot);
}

}   // namespace

void StartGamepads()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "no game controller support: %s\n", SDL_GetError());
    }
}

bool HandleGamepadDeviceEvent(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: RemovePad(event.cdevice.which); return true;
        default: return false;
    }
}

bool HandleGamepadEvent(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandlePadButton(SlotOfInstance(event.cbutton.which), event.cbutton.button,
                            event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            HandlePadAxis(SlotOfInstance(event.caxis.which), event.caxis.axis, event.caxis.value);
            return true;
        default: return HandleGamepadDeviceEvent(event);
    }
}

void HandlePadButton(int slot, int button, int down)
{
    if (!ValidSlot(slot) || button < 0 || button >= buttonCount) return;
    HoldSource(slot, button, down != 0);
}

// Each direction is measured towards itself: the negative one sees -value.
void HandlePadAxis(int slot, int axis, int32_t value)
{
    if (!ValidSlot(slot) || axis < 0 || axis >= axisCount) return;
    UpdateDirection(slot, AxisSource(axis, false), -value);
    UpdateDirection(slot, AxisSource(axis, true), value);
}

void ReleasePad(int slot)
{
    if (!ValidSlot(slot)) return;
    for (int source = 0; source < sourceCount; ++source) HoldSource(slot, source, false);
}

void ReleaseGamepadKeys()
{
    for (int slot = 0; slot < maxGamepads; ++slot) ReleasePad(slot);
}
