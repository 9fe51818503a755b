// SPDX-License-Identifier: MIT
// The player's vehicle and the vehicle table (see Player.h).
#include "sim/Player.h"

// The four vehicles of the selection screen, written by FillVehicleTable at start-up.
VehicleParams vehicleTable[vehicleCount];

// The one player: reset by StartRace, moved by UpdatePlayer, steered by ApplyDrivingKeys.
PlayerState player;
