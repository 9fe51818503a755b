// SPDX-License-Identifier: MIT
// The player's driving: the vehicle table's values, the driving keys and the per-frame move.
#pragma once

// An angle that has just grown or shrunk, brought back into [0, angleWrap) by one wrap at most.
double WrapAngle(double angle);
// agility - speed / maxSpeed of the player's vehicle: the factor on every turn of the heading.
double SteeringFactor();

void FillVehicleTable();
void ApplyDrivingKeys();
void UpdatePlayer();
