// SPDX-License-Identifier: MIT
// Fuzz target: the player's settings file (velmora.conf). The input is the file's text, parsed
// over the defaults as the game reads it.
//
// Whatever the text holds, every setting stays in its range, every action's key is no key or a
// key the game can see, and no two actions share one key.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/sdl/Keyboard.h"
#include "platform/sdl/PlayerSettings.h"

namespace {

bool YesOrNo(int32_t value) { return value == 0 || value == 1; }

void CheckSettings(const PlayerSettings& settings)
{
    FUZZ_CHECK(YesOrNo(settings.fullScreen));
    FUZZ_CHECK(settings.windowScale >= 0 && settings.windowScale <= maxWindowScale);
    FUZZ_CHECK(YesOrNo(settings.integerScale));
    FUZZ_CHECK(YesOrNo(settings.vsync));
    FUZZ_CHECK(settings.volume >= 0 && settings.volume <= maxVolume);
    FUZZ_CHECK(YesOrNo(settings.mute));
    FUZZ_CHECK(settings.mouseSensitivity >= minMouseSensitivity &&
               settings.mouseSensitivity <= maxMouseSensitivity);
    FUZZ_CHECK(YesOrNo(settings.invertMouseY));
    FUZZ_CHECK(YesOrNo(settings.interpolate));
    for (int action = 0; action < keyActionCount; ++action) {
        const int32_t key = settings.keys[action];
        if (key == noKey) continue;
        FUZZ_CHECK(key > 0 && key < SDL_NUM_SCANCODES && key != SDL_SCANCODE_F12);
        FUZZ_CHECK(PcScanCode(key) != 0);
        for (int other = action + 1; other < keyActionCount; ++other)
            FUZZ_CHECK(settings.keys[other] != key);
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchFolder();
    PlayerSettings settings = DefaultPlayerSettings();
    const int problems = ParseSettingsText(reinterpret_cast<const char*>(data), size, "fuzz.conf",
                                           &settings, nullptr);
    FUZZ_CHECK(problems >= 0);
    CheckSettings(settings);
    return 0;
}
