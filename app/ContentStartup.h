// SPDX-License-Identifier: MIT
// The content start-up of the game: the view constants, the random seed, every mesh, the
// vehicle table, the waypoint graphs, the renderer's working buffers and the mouse, in that
// order; and their release at shutdown.
#pragma once

#include <cstdint>

// The seed the run's random numbers started from (set by LoadContent), for a recording to name.
extern uint32_t runSeed;

// Loads and sets up everything above. Ends the process through QuietFatalError (status 1, no
// message box, the count on standard output) when a mesh cannot be loaded, after all were tried.
void LoadContent();

// Frees the track meshes, the beam and the working buffers (shutdown).
void FreeContent();
