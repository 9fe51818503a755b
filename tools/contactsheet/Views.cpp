// SPDX-License-Identifier: MIT
// The views of the contact sheet and the drawing of one view with the race's own pipeline:
// the player's eye aimed through its heading and pitch, each mesh instanced at the origin,
// every polygon through DrawPolygon, the edge tables scanned into spans, the spans drawn.
#include "tools/contactsheet/Views.h"

#include <cmath>

#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "sim/Camera.h"
#include "render/Pipeline.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "render/Spans.h"
#include "sim/Player.h"

namespace contactsheet {

namespace {

constexpr int firstPieceType = 1;
constexpr int lastPieceType = 20;
constexpr int sheetVehicles = 4;   // the vehicles of the selection screen: opponents 0..3

// The file each segment type's meshes are read from, for the labels.
const char* const pieceNames[lastPieceType + 1] = {
    "",
    "Gerade01_0",
    "Gerade01_90",
    "Kurve01_0",
    "Kurve01_270",
    "Kurve01_180",
    "Kurve01_90",
    "Kurve02_0",
    "Kurve02_270",
    "Kurve02_180",
    "Kurve02_90",
    "Kurve03_0",
    "Kurve03_270",
    "Kurve03_180",
    "Kurve03_90",
    "Gerade02_180",
    "Gerade02_90",
    "start",
    "ende",
    "Gerade02_0",
    "Gerade02_270",
};
const char* const vehicleNames[sheetVehicles] = {"Enemy1", "Enemy4", "Enemy3", "Enemy2"};

// A piece (640 x 640, floor at -80) seen from above its -x, -z quarter, looking down about 60
// degrees at the centre of its floor: the whole square fits the view, and the eye is high
// enough to see the inner face of every wall, also of the walls nearest to it.
constexpr Vec3 pieceEye = {-240, 520, -240};
constexpr Vec3 pieceTarget = {0, -80, 0};
// A vehicle (about 40 long, nose along +z) from the front right, a little above, at about the
// preview's distance; and from behind at the distance of a car ahead in the race, from the
// player's eye height (80 above the floor, the vehicle's centre 20 above it).
constexpr Vec3 vehicleEye = {30, 22, 30};
constexpr Vec3 vehicleTarget = {0, 0, 0};
constexpr Vec3 chaseEye = {0, 60, -120};
constexpr Vec3 chaseTarget = {0, 0, 40};
// The same vehicle close up from its left, almost level, and from above its left rear: where
// its parts meet, seen from the sides the first view does not show.
constexpr Vec3 leftEye = {-42, 6, 2};
constexpr Vec3 aboveRearEye = {-20, 34, -30};

CellView PieceCell(std::string label, int type, const Mesh* extra)
{
    CellView cell{std::move(label), {}, 0, pieceEye, pieceTarget};
    cell.meshes[cell.meshCount++] = &meshCatalogue.trackPlain[type];
    cell.meshes[cell.meshCount++] = &meshCatalogue.trackW[type];
    cell.meshes[cell.meshCount++] = &meshCatalogue.trackG[type];
    if (extra != nullptr) {
        cell.meshes[cell.meshCount++] = extra;
    }
    return cell;
}

CellView VehicleCell(std::string label, int vehicle, Vec3 eye, Vec3 target)
{
    CellView cell{std::move(label), {}, 0, eye, target};
    cell.meshes[cell.meshCount++] = &meshCatalogue.opponentB[vehicle];
    cell.meshes[cell.meshCount++] = &meshCatalogue.opponentW[vehicle];
    cell.meshes[cell.meshCount++] = &meshCatalogue.opponentA[vehicle];
    return cell;
}

// An angle brought into [0, angleWrap), the range the game keeps its angles in.
double KeptAngle(double angle)
{
    angle = std::fmod(angle, angleWrap);
    return angle < 0 ? angle + angleWrap : angle;
}

// The player's eye at cell.eye, turned (to the whole degree, as the game turns) toward
// cell.target: heading 0 looks along +z and grows toward +x; a positive pitch looks down.
void AimPlayer(const CellView& cell)
{
    double dx = cell.target.x - cell.eye.x;
    double dy = cell.target.y - cell.eye.y;
    double dz = cell.target.z - cell.eye.z;
    player.position = cell.eye;
    player.roll = 0;
    player.heading = KeptAngle(std::atan2(dx, dz));
    player.pitch = KeptAngle(std::atan2(-dy, std::sqrt(dx * dx + dz * dz)));
    BuildViewOrientation();
}

// Pixels of the span list that belong to a polygon rather than the background.
int CoveredPixels()
{
    int covered = 0;
    for (const Span* span = spans; span->x != spanEndMarker && span < spans + spanCapacity;
         ++span) {
        if (span->material != 0) {
            covered += span->count;
        }
    }
    return covered;
}

}   // namespace

std::vector<CellView> SheetViews()
{
    std::vector<CellView> views;
    for (int type = firstPieceType; type <= lastPieceType; ++type) {
        views.push_back(PieceCell(std::to_string(type) + " " + pieceNames[type], type, nullptr));
    }
    const Mesh* beam = &meshCatalogue.trackPlain[beamSlot];
    CellView beamCell{"beam Balken", {beam}, 1, pieceEye, pieceTarget};
    views.push_back(beamCell);
    views.push_back(PieceCell("start + beam", startPieceType, beam));
    for (int v = 0; v < sheetVehicles; ++v) {
        views.push_back(VehicleCell("vehicle " + std::to_string(v) + " " + vehicleNames[v], v,
                                    vehicleEye, vehicleTarget));
    }
    for (int v = 0; v < sheetVehicles; ++v) {
        views.push_back(
            VehicleCell(std::string(vehicleNames[v]) + " from behind", v, chaseEye, chaseTarget));
    }
    for (int v = 0; v < sheetVehicles; ++v) {
        views.push_back(VehicleCell(std::string(vehicleNames[v]) + " from the left", v, leftEye,
                                    vehicleTarget));
        views.push_back(VehicleCell(std::string(vehicleNames[v]) + " from above", v, aboveRearEye,
                                    vehicleTarget));
    }
    return views;
}

CellResult DrawCell(const CellView& cell, DrawingSurface* surface)
{
    const int droppedBefore = clipOverflowCount + edgeOverflowCount + spanOverflowCount;
    const Vec3 atOrigin = {0, 0, 0};
    AimPlayer(cell);
    SetUpFrustum(player.position, viewOrientation);
    ClearEdgeLists();
    ResetRasterAllocators();
    for (int m = 0; m < cell.meshCount; ++m) {
        const Mesh* mesh = cell.meshes[m];
        ResetEntryState();
        InstanceMesh(mesh, atOrigin);
        for (int k = 0; k < workMesh.polygonCount; ++k) {
            const MeshPolygon& source = mesh->polygons[k];
            DrawPolygon(&workMesh.polygons[k], source.normal, source.planeOffset, source.material,
                        atOrigin);
        }
    }
    ScanEdges();
    DrawSpansRace(surface);
    const int droppedAfter = clipOverflowCount + edgeOverflowCount + spanOverflowCount;
    return {CoveredPixels(), droppedAfter - droppedBefore};
}

}   // namespace contactsheet
