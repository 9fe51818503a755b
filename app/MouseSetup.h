// SPDX-License-Identifier: MIT
// The system mouse for the run: steering reads raw cursor motion, so the pointer's own
// thresholds and acceleration are switched off while the game runs and put back at the end.
#pragma once

// Saves the system's mouse parameters, sets thresholds 0, 0 and acceleration 1, hides the
// cursor and puts it at mouseState's centre. Returns 0 (and changes nothing) when the
// parameters cannot be read. The last step of LoadContent.
int SetUpMouse();
// Shutdown: puts the saved parameters back and shows the cursor; nothing if SetUpMouse failed.
void RestoreMouse();
