// SPDX-License-Identifier: MIT
// The drawing of a race frame: every listed mesh of the view through the geometry pipeline into
// the edge tables, the spans, the two bars and the pixels. Everything drawn comes from the view
// it is handed.
#include "render/RaceFrame.h"

#include <cmath>
#include <cstdint>

#include "platform/Platform.h"
#include "render/Clipper.h"
#include "render/MeshTables.h"
#include "render/Pipeline.h"
#include "render/Rasteriser.h"
#include "render/Spans.h"
#include "render/ViewConstants.h"

// The entry being drawn, placed in the frame of the player's position. Its arrays hold
// workMeshCapacity records each, allocated once by AllocateWorkBuffers.
Mesh workMesh = {0, 0, nullptr, nullptr};
bool cullEntriesOutside = true;
int32_t entriesPassedOver = 0;
Mat3 objectOrientation;   // the turn of the mover whose part is being drawn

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
constexpr double barRightMargin = 20;   // from the bars' end to the frame's right edge
constexpr double barRows = 10;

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

// The entry's polygons in the material it is drawn in.
int EntryMaterial(const ViewEntry& entry, const Mesh* mesh, int k)
{
    return entry.material != ownMaterials ? entry.material : mesh->polygons[k].material;
}

// The working vertices: those of source moved by offset, none projected yet in this entry.
// source may be the working mesh itself.
void PlaceVertices(const Mesh* source, const Vec3& offset)
{
    ForgetVertexClasses();
    workMesh.polygonCount = source->polygonCount;
    workMesh.vertexCount = source->vertexCount;
    for (int k = 0; k < source->vertexCount; ++k) {
        const MeshVertex& from = source->vertices[k];
        workMesh.vertices[k] = {from.x + offset.x, from.y + offset.y, from.z + offset.z, -1};
    }
}

// objectOrientation from a direction of travel, and the working vertices: those of mesh turned
// by it, not moved.
void TurnVertices(const Vec3& direction, const Mesh* mesh)
{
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

    ForgetVertexClasses();
    workMesh.polygonCount = mesh->polygonCount;
    workMesh.vertexCount = mesh->vertexCount;
    for (int k = 0; k < mesh->vertexCount; ++k) {
        const MeshVertex& from = mesh->vertices[k];
        Vec3 turned = TransformVector(objectOrientation, {from.x, from.y, from.z});
        workMesh.vertices[k] = {turned.x, turned.y, turned.z, -1};
    }
}

// The plane of working polygon to, whose corners are set: mesh polygon k's turned with the
// vertices.
void TurnPlane(const Mesh* mesh, int k, MeshPolygon* to)
{
    to->normal = TransformVector(objectOrientation, mesh->polygons[k].normal);
    to->planeOffset = 0;
    if (to->vertexCount > 0) {
        const MeshVertex* corner = to->vertices[0];
        to->planeOffset = Dot({corner->x, corner->y, corner->z}, to->normal);
    }
}

// The working vertices of an entry that stands still; returns its working polygons: the
// mesh's table, or, for a mesh without one, the working mesh's, filled now.
const MeshPolygon* PlaceEntry(const Mesh* mesh, const Vec3& offset)
{
    const MeshPolygon* table = MeshTableOf(mesh);
    if (table == nullptr) {
        InstanceMesh(mesh, offset);
        return workMesh.polygons;
    }
    PlaceVertices(mesh, offset);
    return table;
}

// The same for an entry that follows a mover: turned along direction, then moved by offset;
// the working polygons also carry the turned planes.
const MeshPolygon* TurnEntry(const Mesh* mesh, const Vec3& direction, const Vec3& offset)
{
    MeshPolygon* table = MeshTableOf(mesh);
    if (table == nullptr) {
        OrientMesh(direction, mesh);
        PlaceVertices(&workMesh, offset);
        return workMesh.polygons;
    }
    TurnVertices(direction, mesh);
    for (int k = 0; k < mesh->polygonCount; ++k) {
        TurnPlane(mesh, k, &table[k]);
    }
    PlaceVertices(&workMesh, offset);
    return table;
}

// Instances one entry and enters every polygon that faces the eye into the edge tables.
void EnterEntry(const View& view, const ViewEntry& entry)
{
    ResetEntryState();
    const Mesh* mesh = entry.mesh;
    if (!WorkMeshReady() || !FitsWorkMesh(mesh)) {
        return;
    }
    Vec3 offset = {static_cast<double>(int64_t{entry.anchor.x} - view.viewOrigin.x),
                   static_cast<double>(int64_t{entry.anchor.y} - view.viewOrigin.y),
                   static_cast<double>(int64_t{entry.anchor.z} - view.viewOrigin.z)};
    const bool followsMover = entry.mover != noMover;
    if (followsMover) {
        // The part stands at its mover's place on its segment, its height brought into the
        // frame of the eye.
        offset.x += entry.place.x;
        offset.y += entry.place.y - view.eyeHeight;
        offset.z += entry.place.z;
    }
    // An entry wholly beside the view draws nothing: its polygons would each be clipped away.
    if (cullEntriesOutside && BallOutsideFrustum(offset, MeshReachOf(mesh))) {
        ++entriesPassedOver;
        return;
    }
    const MeshPolygon* corners;
    const MeshPolygon* planes = mesh->polygons;
    if (followsMover) {
        corners = TurnEntry(mesh, entry.direction, offset);
        planes = corners;
    } else {
        corners = PlaceEntry(mesh, offset);
    }
    for (int k = 0; k < mesh->polygonCount; ++k) {
        DrawPolygon(&corners[k], planes[k].normal, planes[k].planeOffset,
                    EntryMaterial(entry, mesh, k), offset);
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
    BuildMeshTables();
}

void FreeWorkBuffers()
{
    FreeMeshTables();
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
    PlaceVertices(source, offset);
    for (int k = 0; k < source->polygonCount; ++k) {
        PointCorners(source, k, workMesh.vertices, &workMesh.polygons[k]);
    }
}

void OrientMesh(const Vec3& direction, const Mesh* mesh)
{
    if (!WorkMeshReady() || !FitsWorkMesh(mesh)) {
        EmptyWorkMesh();
        return;
    }
    TurnVertices(direction, mesh);
    for (int k = 0; k < mesh->polygonCount; ++k) {
        PointCorners(mesh, k, workMesh.vertices, &workMesh.polygons[k]);
        TurnPlane(mesh, k, &workMesh.polygons[k]);
    }
}

void BeginRaceDrawing(const View& view)
{
    UseViewSize(view.width, view.height);
    SetUpFrustum(view.eye, view.viewOrientation);
    ClearEdgeLists();
    ResetRasterAllocators();
}

void EnterDrawList(const View& view)
{
    int count = view.drawCount < viewEntryCapacity ? view.drawCount : viewEntryCapacity;
    for (int e = 0; e < count; ++e) {
        EnterEntry(view, view.drawList[e]);
    }
}

void AddRaceBars(const View& view)
{
    const BarLayout* layouts[] = {&speedBar, &healthBar};
    // On a frame of another size the bars grow with its height and keep their margins to the
    // top and the right edge in the same measure.
    const ViewLayout layout = LayoutOfView();
    const int rightEdge = static_cast<int>(viewWidth) - ScaledPixels(layout, barRightMargin);
    for (int b = 0; b < view.barCount && b < 2; ++b) {
        const BarLayout& bar = *layouts[b];
        if (designedView) {
            AddBarSpans(bar.top, bar.left, bar.length, bar.fillColour, bar.restColour,
                        view.bars[b].fullScale, view.bars[b].value);
            continue;
        }
        const int length = ScaledPixels(layout, bar.length);
        AddBarSpansRows(ScaledPixels(layout, bar.top), rightEdge - length, length,
                        ScaledPixels(layout, barRows), bar.fillColour, bar.restColour,
                        view.bars[b].fullScale, view.bars[b].value);
    }
}

void DrawRaceSpans(DrawingSurface* surface)
{
    if (surface != nullptr && surface->bitsPerPixel == 8) {
        BeginDirectAccess(surface);
        DrawSpansRace(surface);
        EndDirectAccess(surface);
    }
}
