// SPDX-License-Identifier: MIT
// The game's pass, as the platform's pass order calls it (platform/Pass.h): the key-downs of
// the pass have reached OnKeyDown already; GamePass, the logic callback, runs the pass's logic
// and, in a pass that draws, the step of the 3D screen the pass is on; then DrawFrame, the draw
// callback, draws the screen once or at every refresh of the pass.
#pragma once

#include <cstdint>

// Whether the autopilot's pass runs ahead of the logic (VELMORA_AUTOPILOT=1).
void UseAutopilotInPass(int on);

// The logic callback: the autopilot's pass (when used), the screen's logic (the driving keys
// and the mouse in a race), then StepScreen when the pass draws (PassDraws): the vehicle moves
// only in passes that show a frame.
void GamePass();

// The step of the 3D screen the game is on, and the view it leaves for the frames of the pass:
// in a race RaceStep (player, then opponents 0 to 5, the draw list completed), ApplyRaceEffects
// (result screen, display mode, sounds, in the order the race reported them) and NoteRaceView;
// on the selection screen SetUpPreviewView and NotePreviewView. Nothing on other screens.
void StepScreen();

// The screen whose step ran in the current pass: screenRace, screenVehicleSelect, or -1 when
// none ran. A race that ended in its step has switched the screen already; its view is still
// the pass's first frame.
int32_t SteppedScreen();
