// SPDX-License-Identifier: MIT
// The autopilot's place in the game's pass: before the logic step, so that the driving keys it
// holds are read in the same pass.
#include "app/Autopilot.h"

#include <cstdio>
#include <cstring>

#include "app/Pause.h"
#include "app/Screens.h"
#include "autopilot/Autopilot.h"
#include "platform/Platform.h"
#include "platform/Script.h"

int32_t autopilotEnabled = 0;

namespace {

// The screen and page the autopilot last saw, and for how many passes running.
ScreenState watchedScreen = screenStartup;
int32_t watchedPage = 0;
int32_t passesOnScreen = 0;

// The screens the autopilot takes: the next level and the first winner picture.
bool TakesScreen()
{
    return screenState == screenNextLevel || (screenState == screenWinner && menuIndex == 0);
}

}   // namespace

// VELMORA_AUTOPILOT is 0 or 1; any other value is reported and ignored, as every run setting's
// is, so the recording's own autopilot line decides.
int ReadAutopilotSetting()
{
    const char* setting = RunSetting("VELMORA_AUTOPILOT");
    const bool given = setting != nullptr && setting[0] != '\0';
    const bool valid = given && (std::strcmp(setting, "0") == 0 || std::strcmp(setting, "1") == 0);
    if (given && !valid)
        std::fprintf(stderr, "VELMORA_AUTOPILOT=%s: not a whole number from 0 to 1; ignored\n",
                     setting);
    if (valid) autopilotEnabled = setting[0] == '1' ? 1 : 0;
    else autopilotEnabled = ScriptAutopilot() == 1 ? 1 : 0;
    return autopilotEnabled;
}

void RunAutopilotPass()
{
    if (screenState != watchedScreen || menuIndex != watchedPage) {
        watchedScreen = screenState;
        watchedPage = menuIndex;
        passesOnScreen = 0;
    }
    ++passesOnScreen;
    if (screenState == screenRace) {
        DriveAutopilot();
        return;
    }
    ReleaseAutopilotKeys();
    // Pressed once; the key-down event arrives with the next pass's events.
    if (TakesScreen() && passesOnScreen == autopilotScreenPause) PressVirtualKey(scanEnter);
}

// The autopilot waits while the race is paused, as a player's hands would.
void AutopilotGameLogic()
{
    if (racePaused == 0) RunAutopilotPass();
    GameLogic();
}
