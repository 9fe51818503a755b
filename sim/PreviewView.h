// SPDX-License-Identifier: MIT
// The vehicle selection screen's scene: the eye at the origin looking along +z, and the
// highlighted vehicle's three parts ahead of it, turning by one degree a pass.
#pragma once

#include <cstdint>

#include "core/Math.h"

extern int32_t previewSpin;   // the model's turn in whole degrees, 0..359; kept for the run
// The model's direction (x, y, z, y the height): its turn about the vertical, raised a little.
extern Vec3 previewDirection;

constexpr int previewParts = 3;

// Sets the player's angles and position to the eye's, rebuilds the view orientation, lists the
// three parts of vehicle (0..3) as draw list entries 0 to 2 (entryOpponent: the vehicle), turns
// the model one degree further and leaves that turn in previewDirection.
void SetUpPreviewView(int vehicle);
