// Every mesh of the game, loaded once at start-up, and the content start-up itself.
#pragma once

#include "content/Mesh.h"

constexpr int trackSlots = 25;       // indexed by segment type; slot 0 is the guard's empty mesh
constexpr int beamSlot = 21;         // trackPlain slot of the start/finish gate beam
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

// Loads every mesh, the vehicle table and the waypoint graphs, sets the view constants, the
// random seed and the renderer's working buffers, and sets up the mouse. Ends the process with
// status 1 when a mesh cannot be loaded (after all were tried).
void LoadContent();

// Frees the track meshes, the beam and the working buffers (shutdown).
void FreeContent();

// Empties the catalogue and loads its 79 meshes in the game's order, trying every one.
// Returns the number that failed (LoadContent ends the game when it is not 0).
int LoadCatalogueMeshes();

// The mouse for the run: saves the system's mouse parameters, sets thresholds 0, 0 and
// acceleration 1, hides the cursor and puts it at mouseState's centre. Returns 0 (and changes
// nothing) when the parameters cannot be read. The last step of LoadContent.
int SetUpMouse();
// Shutdown: puts the saved parameters back and shows the cursor; nothing if SetUpMouse failed.
void RestoreMouse();
