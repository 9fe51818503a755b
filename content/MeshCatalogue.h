// SPDX-License-Identifier: MIT
// Every mesh of the game, loaded once at start-up (LoadContent, app/ContentStartup.h).
#pragma once

#include "content/Mesh.h"

constexpr int trackSlots = 25;   // indexed by segment type; slot 0 is the guard's empty mesh
constexpr int beamSlot = 21;     // trackPlain slot of the start/finish gate beam
constexpr int opponentCount = 6;

struct MeshCatalogue {
    Mesh trackPlain[trackSlots];     // road surfaces, material 7; slot 21 the beam, material 1
    Mesh trackW[trackSlots];         // walls, material 6
    Mesh trackG[trackSlots];         // trim, material -1
    Mesh opponentB[opponentCount];   // vehicle parts by opponent number
    Mesh opponentW[opponentCount];
    Mesh opponentA[opponentCount];
};

extern MeshCatalogue meshCatalogue;

// Empties the catalogue and loads its 79 meshes in the game's order, trying every one.
// Returns the number that failed (LoadContent ends the game when it is not 0).
int LoadCatalogueMeshes();

// Frees the track meshes and the beam (shutdown); the opponents' meshes stay.
void FreeTrackMeshes();
