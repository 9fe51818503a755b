// SPDX-License-Identifier: MIT
// Every mesh of the game: the catalogue and its 79 loads, in the game's order.
#include "content/MeshCatalogue.h"

#include "content/MeshReader.h"

// Fills one global set of meshes from tables of file names and materials. LoadCatalogueMeshes
// first empties the whole set, then passes each table row to LoadMesh, which reads the file into
// its slot, and counts the loads that fail. Track slots are indexed by segment type and vehicle
// slots by opponent number, so a row's position in its table decides where its mesh lands. The
// meshes own their arrays, and FreeMesh releases them and resets the slot to empty.
MeshCatalogue meshCatalogue;

namespace {

constexpr int trackPieceSlots = 20;   // slots 1..20: the segment types that have meshes

constexpr int materialTrackPlain = 7;
constexpr int materialTrackW = 6;
// Passes through the reader's 16-bit mask unchanged: -1 & 0xFFFF is 0xFFFF, which as int16_t is -1
// again. Being <= 0, it selects a flat colour rather than a texture tile.
constexpr int materialTrackG = -1;
constexpr int materialBeam = 1;

// One track piece: its file in each of the three part sets, by segment type.
struct TrackPieceFiles {
    const char* plain;
    const char* w;
    const char* g;
};

// Row order must match the types in pieceCodeType: piece code 3 gives type 20, so it draws the
// Gerade02_270 files in the last row.
const TrackPieceFiles trackPieceFiles[trackPieceSlots + 1] = {
    {nullptr, nullptr, nullptr},   // slot 0: guard records draw nothing
    {"Meshes\\Gerade01_0.wrl", "Meshes\\Gerade01w_0.wrl", "Meshes\\Gerade01g_0.wrl"},
    {"Meshes\\Gerade01_90.wrl", "Meshes\\Gerade01w_90.wrl", "Meshes\\Gerade01g_90.wrl"},
    {"Meshes\\Kurve01_0.wrl", "Meshes\\Kurve01w_0.wrl", "Meshes\\Kurve01g_0.wrl"},
    {"Meshes\\Kurve01_270.wrl", "Meshes\\Kurve01w_270.wrl", "Meshes\\Kurve01g_270.wrl"},
    {"Meshes\\Kurve01_180.wrl", "Meshes\\Kurve01w_180.wrl", "Meshes\\Kurve01g_180.wrl"},
    {"Meshes\\Kurve01_90.wrl", "Meshes\\Kurve01w_90.wrl", "Meshes\\Kurve01g_90.wrl"},
    {"Meshes\\Kurve02_0.wrl", "Meshes\\Kurve02w_0.wrl", "Meshes\\Kurve02g_0.wrl"},
    {"Meshes\\Kurve02_270.wrl", "Meshes\\Kurve02w_270.wrl", "Meshes\\Kurve02g_270.wrl"},
    {"Meshes\\Kurve02_180.wrl", "Meshes\\Kurve02w_180.wrl", "Meshes\\Kurve02g_180.wrl"},
    {"Meshes\\Kurve02_90.wrl", "Meshes\\Kurve02w_90.wrl", "Meshes\\Kurve02g_90.wrl"},
    {"Meshes\\Kurve03_0.wrl", "Meshes\\Kurve03w_0.wrl", "Meshes\\Kurve03g_0.wrl"},
    {"Meshes\\Kurve03_270.wrl", "Meshes\\Kurve03w_270.wrl", "Meshes\\Kurve03g_270.wrl"},
    {"Meshes\\Kurve03_180.wrl", "Meshes\\Kurve03w_180.wrl", "Meshes\\Kurve03g_180.wrl"},
    {"Meshes\\Kurve03_90.wrl", "Meshes\\Kurve03w_90.wrl", "Meshes\\Kurve03g_90.wrl"},
    {"Meshes\\Gerade02_180.wrl", "Meshes\\Gerade02w_180.wrl", "Meshes\\Gerade02g_180.wrl"},
    {"Meshes\\Gerade02_90.wrl", "Meshes\\Gerade02w_90.wrl", "Meshes\\Gerade02g_90.wrl"},
    {"Meshes\\start.wrl", "Meshes\\startw.wrl", "Meshes\\startg.wrl"},
    {"Meshes\\ende.wrl", "Meshes\\endew.wrl", "Meshes\\endeg.wrl"},
    {"Meshes\\Gerade02_0.wrl", "Meshes\\Gerade02w_0.wrl", "Meshes\\Gerade02g_0.wrl"},
    {"Meshes\\Gerade02_270.wrl", "Meshes\\Gerade02w_270.wrl", "Meshes\\Gerade02g_270.wrl"},
};
const char* const beamFile = "Meshes\\Balken.wrl";

// One opponent part: its file and material. Opponents 4 and 5 drive the vehicles of 0 and 1,
// each with a copy of its own.
struct PartFile {
    const char* file;
    int material;
};

// Row i of the three opponent tables belongs to the same opponent, so reorder them together. The
// digit in the file name is not the opponent number: row 1 uses Enemy4.
const PartFile opponentBFiles[opponentCount] = {
    {"Meshes\\Enemy1b.wrl", 3}, {"Meshes\\Enemy4b.wrl", 3}, {"Meshes\\Enemy3b.wrl", 3},
    {"Meshes\\Enemy2b.wrl", 3}, {"Meshes\\Enemy1b.wrl", 3}, {"Meshes\\Enemy4b.wrl", 3},
};
const PartFile opponentWFiles[opponentCount] = {
    {"Meshes\\Enemy1w.wrl", 1}, {"Meshes\\Enemy4w.wrl", 4}, {"Meshes\\Enemy3w.wrl", 2},
    {"Meshes\\Enemy2w.wrl", 4}, {"Meshes\\Enemy1w.wrl", 1}, {"Meshes\\Enemy4w.wrl", 4},
};
const PartFile opponentAFiles[opponentCount] = {
    {"Meshes\\Enemy1a.wrl", 2}, {"Meshes\\Enemy4a.wrl", 2}, {"Meshes\\Enemy3a.wrl", 1},
    {"Meshes\\Enemy2a.wrl", 1}, {"Meshes\\Enemy1a.wrl", 2}, {"Meshes\\Enemy4a.wrl", 2},
};

// Every set starts empty; a second start-up (tests) frees what the first loaded.
void EmptyCatalogue()
{
    // Runs over all slots, loaded or not: an empty mesh holds null arrays, and delete[] on null
    // does nothing.
    for (int slot = 0; slot < trackSlots; ++slot) {
        FreeMesh(&meshCatalogue.trackPlain[slot]);
        FreeMesh(&meshCatalogue.trackW[slot]);
        FreeMesh(&meshCatalogue.trackG[slot]);
    }
    for (int i = 0; i < opponentCount; ++i) {
        FreeMesh(&meshCatalogue.opponentB[i]);
        FreeMesh(&meshCatalogue.opponentW[i]);
        FreeMesh(&meshCatalogue.opponentA[i]);
    }
}

}   // namespace

int LoadCatalogueMeshes()
{
    // Must come before the loads, because LoadMesh overwrites the mesh without freeing it and the
    // old arrays would leak.
    EmptyCatalogue();
    int failures = 0;
    // A failed load leaves its mesh empty and the run goes on, so one start-up reports every bad
    // file.
    auto load = [&failures](Mesh* mesh, int material, const char* file) {
        if (LoadMesh(mesh, material, file) != meshOk) {
            ++failures;
        }
    };
    // Starts at 1 because row 0 has null file names.
    for (int slot = 1; slot <= trackPieceSlots; ++slot) {
        load(&meshCatalogue.trackPlain[slot], materialTrackPlain, trackPieceFiles[slot].plain);
    }
    // The beam has no table row. Its slot lies just past trackPieceSlots, so a 21st piece type
    // would collide with it.
    load(&meshCatalogue.trackPlain[beamSlot], materialBeam, beamFile);
    for (int slot = 1; slot <= trackPieceSlots; ++slot) {
        load(&meshCatalogue.trackW[slot], materialTrackW, trackPieceFiles[slot].w);
    }
    for (int slot = 1; slot <= trackPieceSlots; ++slot) {
        load(&meshCatalogue.trackG[slot], materialTrackG, trackPieceFiles[slot].g);
    }
    for (int i = 0; i < opponentCount; ++i) {
        load(&meshCatalogue.opponentB[i], opponentBFiles[i].material, opponentBFiles[i].file);
    }
    for (int i = 0; i < opponentCount; ++i) {
        load(&meshCatalogue.opponentW[i], opponentWFiles[i].material, opponentWFiles[i].file);
    }
    for (int i = 0; i < opponentCount; ++i) {
        load(&meshCatalogue.opponentA[i], opponentAFiles[i].material, opponentAFiles[i].file);
    }
    // Ranges from 0 to 79: 3 x 20 track pieces, the beam and 3 x 6 vehicle parts.
    return failures;
}

void FreeTrackMeshes()
{
    // Going up to trackSlots includes the beam in slot 21. A repeated call finds empty meshes and
    // changes nothing.
    for (int slot = 0; slot < trackSlots; ++slot) {
        FreeMesh(&meshCatalogue.trackPlain[slot]);
        FreeMesh(&meshCatalogue.trackW[slot]);
        FreeMesh(&meshCatalogue.trackG[slot]);
    }
}
