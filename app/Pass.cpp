// SPDX-License-Identifier: MIT
// The game's pass: its logic and the step of its 3D screen.
#include "app/Pass.h"

#include "app/Autopilot.h"
#include "app/FrameView.h"
#include "app/Pause.h"
#include "app/RaceRecords.h"
#include "app/Screens.h"
#include "platform/Platform.h"
#include "sim/Player.h"
#include "sim/PreviewView.h"
#include "sim/RaceStep.h"

namespace {

constexpr int32_t noStep = -1;

// How the pass runs (set once before the main loop) and what the current pass stepped.
struct PassState {
    int32_t autopilot;       // 1: the autopilot's pass runs ahead of the logic
    int32_t steppedScreen;   // the screen whose step ran in this pass, or noStep
};
PassState passState = {0, noStep};

}   // namespace

void UseAutopilotInPass(int on) { passState.autopilot = on != 0 ? 1 : 0; }

void GamePass()
{
    passState.steppedScreen = noStep;
    if (passState.autopilot) {
        AutopilotGameLogic();
    } else {
        GameLogic();
    }
    if (PassDraws()) StepScreen();
}

void StepScreen()
{
    if (screenState == screenRace && racePaused != 0) {
        return;   // no pass of the game runs while paused
    }
    if (screenState == screenRace) {
        passState.steppedScreen = screenRace;
        RaceStep();
        ApplyRaceEffects();
        NoteRaceStepRecords();
        NoteRaceView();
    } else if (screenState == screenVehicleSelect) {
        passState.steppedScreen = screenVehicleSelect;
        if (menuIndex < 0) menuIndex = 0;
        const int vehicle = menuIndex % vehicleCount;
        SetUpPreviewView(vehicle);
        NotePreviewView(vehicle);
    }
}

int32_t SteppedScreen() { return passState.steppedScreen; }
