// SPDX-License-Identifier: MIT
// The drawing of a race frame: every listed mesh through the geometry pipeline into the edge
// tables, the spans, the two bars and the pixels. The list, the eye and the opponents are the
// game's, read as the race step left them; nothing here changes them.
#include "render/RaceFrame.h"

#include <cmath>
#include <cstdint>

#include "content/TrackTable.h"
#include "platform/Platform.h"
#include "render/Pipeline.h"
#include "render/Rasteriser.h"
#include "render/Spans.h"
#include "sim/Camera.h"
#include "sim/Opponents.h"
#include "sim/Player.h"

// The entry being drawn, placed in the frame of the player's position. Its arrays hold
// workMeshCapacity records each, allocated once by AllocateWorkBuffers.
Mesh workMesh = {0, 0, nullptr, nullptr};
Mat3 objectOrientation;   // the turn of the opponent whose part is being drawn

namespace {

// Yaw of a direction of travel: the quarter turns at which atan's range starts.
constexpr double halfTurn = 3.141592;
constexpr double quarterTurn = 1.570796;
constexpr double threeQuarterTurn = 4.712388;

struct BarLayout {
    int top, left;                // first row and column; a bar is 10 rows
    double length;                // pixels at full scale
    int fillColour, restColour;   // palette indices
};
constexpr BarLayout speedBar = {30, 520, 100, 12, 100};
constexpr BarLayout healthBar = {10, 520, 100, 148, 100};

bool WorkMeshReady() { return workMesh.vertices != nullptr && workMesh.polygons != nullptr; }

// A mesh the working buffers can hold: a larger one is content the renderer refuses.
bool FitsWorkMesh(const Mesh* mesh)
{
    if (mesh == nullptr || mesh->polygonCount < 0 || mesh->vertexCount < 0 ||
        mesh->polygonCount > workMeshCapacity || mesh->vertexCount > workMeshCapacity) {
        return false;
    }
    return (mesh->polygonCount == 0 || mesh->polygons != nullptr) &&
           (mesh->vertexCount == 0 || mesh->vertices != nullptr);
}

void EmptyWorkMesh()
{
    workMesh.polygonCount = 0;
    workMesh.vertexCount = 0;
}

// Points corner j of working polygon k at the working vertex of the same index as in source
// and copies its texture coordinates. A corner outside source's vertices leaves the working
// polygon with no corners, which draws nothing.
void CopyCorners(const Mesh* source, int k)
{
    const MeshPolygon& from = source->polygons[k];
    MeshPolygon& to = workMesh.polygons[k];
    int n = from.vertexCount;
    if (n < 0 || n > maxPolygonCorners) {
        to.vertexCount = 0;
        return;
    }
    uintptr_t base = reinterpret_cast<uintptr_t>(source->vertices);
    for (int j = 0; j < n; ++j) {
        uintptr_t address = reinterpret_cast<uintptr_t>(from.vertices[j]);
        uintptr_t index = (address - base) / sizeof(MeshVertex);
        if (address < base || index >= static_cast<uintptr_t>(source->vertexCount)) {
            to.vertexCount = 0;
            return;
        }
        to.vertices[j] = &workMesh.vertices[index];
        to.texCoords[j][0] = from.texCoords[j][0];
        to.texCoords[j][1] = from.texCoords[j][1];
    }
    to.vertexCount = n;
}

bool ValidSegment(int32_t segment) { return segment >= 0 && segment < trackTableSize; }

// Instances one entry and enters every polygon that faces the eye into the edge tables.
void EnterEntry(const DrawEntry& entry)
{
    ResetEntryState();
    const Mesh* mesh = entry.mesh;
    if (!WorkMeshReady() || !FitsWorkMesh(mesh) || !ValidSegment(entry.entrySegment)) {
        return;
    }
    const TrackSegment& segment = trackTable[entry.entrySegment];
    Vec3 offset = {static_cast<double>(int64_t{segment.x} - viewOrigin.x),
                   static_cast<double>(int64_t{segment.y} - viewOrigin.y),
                   static_cast<double>(int64_t{segment.z} - viewOrigin.z)};
    const Mesh* planeSource = mesh;
    int opponent = entry.entryOpponent;
    if (opponent >= 0 && opponent < opponentTotal) {
        // The part stands at the opponent's place on its segment, its height (stored last)
        // brought into the frame of the eye.
        const GridVec& local = opponents[opponent].local;
        offset.x += local.x;
        offset.y += local.y - eyeHeightOffset;
        offset.z += local.z;
        OrientMesh(opponent, mesh);
        planeSource = &workMesh;
    }
    InstanceMesh(planeSource, offset);
    for (int k = 0; k < workMesh.polygonCount; ++k) {
        const MeshPolygon& plane = planeSource->polygons[k];
        DrawPolygon(&workMesh.polygons[k], plane.normal, plane.planeOffset,
                    mesh->polygons[k].material, offset);
    }
}

}   // namespace

void AllocateWorkBuffers()
{
    if (!WorkMeshReady()) {
        delete[] workMesh.vertices;
        delete[] workMesh.polygons;
        workMesh.vertices = new MeshVertex[workMeshCapacity]();
        workMesh.polygons = new MeshPolygon[workMeshCapacity]();
    }
    EmptyWorkMesh();
}

void FreeWorkBuffers()
{
    delete[] workMesh.vertices;
    delete[] workMesh.polygons;
    workMesh.vertices = nullptr;
    workMesh.polygons = nullptr;
    EmptyWorkMesh();
}

void InstanceMesh(const Mesh* source, const Vec3& offset)
{
    if (!WorkMeshReady() || !FitsWorkMesh(source)) {
        EmptyWorkMesh();
        return;
    }
    workMesh.polygonCount = source->polygonCount;
    workMesh.vertexCount = source->vertexCount;
    for (int k = 0; k < source->vertexCount; ++k) {
        const MeshVertex& from = source->vertices[k];
        workMesh.vertices[k] = {from.x + offset.x, from.y + offset.y, from.z + offset.z, -1};
    }
    for (int k = 0; k < source->polygonCount; ++k) {
        CopyCorners(source, k);
    }
}

void OrientMesh(int opponent, const Mesh* mesh)
{
    if (!WorkMeshReady() || !FitsWorkMesh(mesh) || opponent < 0 || opponent >= opponentTotal) {
        EmptyWorkMesh();
        return;
    }
    // The record keeps its vectors as (x, z, y): y is the height.
    const GridVec& direction = opponents[opponent].direction;
    double dx = direction.x, dz = direction.z, dy = direction.y;
    double r = std::sqrt(dx * dx + dz * dz);
    double yaw;
    if (dx == 0) {
        yaw = dz > 0 ? 0 : halfTurn;
    } else if (dx > 0) {
        yaw = std::atan(dz / dx) + threeQuarterTurn;
    } else {
        yaw = std::atan(dz / dx) + quarterTurn;
    }
    double pitch = 0;
    if (r != 0) {
        pitch = dy > 0 ? std::atan(dy / r) : std::atan(dy / r) + angleWrap;
    }
    objectOrientation = Orientation(0, pitch, yaw);

    workMesh.polygonCount = mesh->polygonCount;
    workMesh.vertexCount = mesh->vertexCount;
    for (int k = 0; k < mesh->vertexCount; ++k) {
        const MeshVertex& from = mesh->vertices[k];
        Vec3 turned = TransformVector(objectOrientation, {from.x, from.y, from.z});
        workMesh.vertices[k] = {turned.x, turned.y, turned.z, -1};
    }
    for (int k = 0; k < mesh->polygonCount; ++k) {
        CopyCorners(mesh, k);
        MeshPolygon& to = workMesh.polygons[k];
        to.normal = TransformVector(objectOrientation, mesh->polygons[k].normal);
        to.planeOffset = 0;
        if (to.vertexCount > 0) {
            const MeshVertex* corner = to.vertices[0];
            to.planeOffset = Dot({corner->x, corner->y, corner->z}, to.normal);
        }
    }
}

void BeginRaceDrawing()
{
    SetUpFrustum();
    ClearEdgeLists();
    ResetRasterAllocators();
}

void EnterDrawList()
{
    int count = drawCount < drawListSize ? drawCount : drawListSize;
    for (int e = 0; e < count; ++e) {
        EnterEntry(drawList[e]);
    }
}

void AddRaceBars()
{
    if (player.vehicle < 0 || player.vehicle >= vehicleCount) {
        return;
    }
    const VehicleParams& vehicle = vehicleTable[player.vehicle];
    AddBarSpans(speedBar.top, speedBar.left, speedBar.length, speedBar.fillColour,
                speedBar.restColour, vehicle.maxSpeed, player.shownSpeed);
    AddBarSpans(healthBar.top, healthBar.left, healthBar.length, healthBar.fillColour,
                healthBar.restColour, vehicle.initialHealth, player.health);
}

void DrawRaceSpans(DrawingSurface* surface)
{
    if (surface != nullptr && surface->bitsPerPixel == 8) {
        BeginDirectAccess(surface);
        DrawSpansRace(surface);
        EndDirectAccess(surface);
    }
}
