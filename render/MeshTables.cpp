// SPDX-License-Identifier: MIT
// The catalogue meshes' working polygons, built at load: the corner tables of a mesh do not
// change from frame to frame, only the vertices move with the entry.
#include "render/MeshTables.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "content/MeshCatalogue.h"
#include "render/RaceFrame.h"

namespace {

// Every slot of the catalogue, in the order of its record.
constexpr int catalogueSlotCount = 3 * trackSlots + 3 * opponentCount;
static_assert(sizeof(MeshCatalogue) == catalogueSlotCount * sizeof(Mesh),
              "the catalogue holds meshes only, slot after slot");

// The table of one slot: the mesh's arrays and counts it was built from (a mesh loaded anew has
// other arrays, and its table is not used) and its working polygons.
struct MeshTable {
    const MeshPolygon* sourcePolygons;
    const MeshVertex* sourceVertices;
    int32_t polygonCount;
    int32_t vertexCount;
    MeshPolygon* polygons;   // polygonCount records, or null when there is no table
    double reach;            // the farthest vertex's distance from the mesh's origin
};

MeshTable meshTables[catalogueSlotCount];

const Mesh* CatalogueSlot(int slot)
{
    const int perKind[6] = {trackSlots,    trackSlots,    trackSlots,
                            opponentCount, opponentCount, opponentCount};
    const Mesh* kinds[6] = {meshCatalogue.trackPlain, meshCatalogue.trackW,
                            meshCatalogue.trackG,     meshCatalogue.opponentB,
                            meshCatalogue.opponentW,  meshCatalogue.opponentA};
    for (int kind = 0; kind < 6; ++kind) {
        if (slot < perKind[kind]) return &kinds[kind][slot];
        slot -= perKind[kind];
    }
    return nullptr;
}

bool Tabled(const Mesh* mesh)
{
    return mesh->polygonCount > 0 && mesh->polygonCount <= workMeshCapacity &&
           mesh->vertexCount >= 0 && mesh->vertexCount <= workMeshCapacity &&
           mesh->polygons != nullptr && (mesh->vertexCount == 0 || mesh->vertices != nullptr);
}

void BuildTable(const Mesh* mesh, MeshTable* table)
{
    *table = {mesh->polygons, mesh->vertices, mesh->polygonCount, mesh->vertexCount, nullptr, 0};
    if (!Tabled(mesh)) return;
    for (int i = 0; i < mesh->vertexCount; ++i) {
        const MeshVertex& v = mesh->vertices[i];
        table->reach = std::fmax(table->reach, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
    }
    table->polygons = new MeshPolygon[static_cast<size_t>(mesh->polygonCount)]();
    for (int k = 0; k < mesh->polygonCount; ++k) {
        PointCorners(mesh, k, workMesh.vertices, &table->polygons[k]);
    }
}

}   // namespace

void PointCorners(const Mesh* source, int k, MeshVertex* workVertices, MeshPolygon* to)
{
    const MeshPolygon& from = source->polygons[k];
    int n = from.vertexCount;
    if (n < 0 || n > maxPolygonCorners) {
        to->vertexCount = 0;
        return;
    }
    uintptr_t base = reinterpret_cast<uintptr_t>(source->vertices);
    for (int j = 0; j < n; ++j) {
        uintptr_t address = reinterpret_cast<uintptr_t>(from.vertices[j]);
        uintptr_t index = (address - base) / sizeof(MeshVertex);
        if (address < base || index >= static_cast<uintptr_t>(source->vertexCount)) {
            to->vertexCount = 0;
            return;
        }
        to->vertices[j] = &workVertices[index];
        to->texCoords[j][0] = from.texCoords[j][0];
        to->texCoords[j][1] = from.texCoords[j][1];
    }
    to->vertexCount = n;
}

void BuildMeshTables()
{
    FreeMeshTables();
    if (workMesh.vertices == nullptr) return;
    for (int slot = 0; slot < catalogueSlotCount; ++slot) {
        BuildTable(CatalogueSlot(slot), &meshTables[slot]);
    }
}

void FreeMeshTables()
{
    for (MeshTable& table : meshTables) {
        delete[] table.polygons;
        table = {};
    }
}

namespace {

// The table built from mesh as it is now, or null.
MeshTable* TableOf(const Mesh* mesh)
{
    // A catalogue mesh is one of the record's slots: its place in the record names its table.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(mesh) -
                             reinterpret_cast<uintptr_t>(&meshCatalogue);
    if (offset >= sizeof(MeshCatalogue) || offset % sizeof(Mesh) != 0) return nullptr;
    const int slot = static_cast<int>(offset / sizeof(Mesh));
    MeshTable& table = meshTables[slot];
    if (CatalogueSlot(slot) != mesh || table.polygons == nullptr ||
        table.sourcePolygons != mesh->polygons || table.sourceVertices != mesh->vertices ||
        table.polygonCount != mesh->polygonCount || table.vertexCount != mesh->vertexCount) {
        return nullptr;
    }
    return &table;
}

}   // namespace

MeshPolygon* MeshTableOf(const Mesh* mesh)
{
    MeshTable* table = TableOf(mesh);
    return table != nullptr ? table->polygons : nullptr;
}

double MeshReachOf(const Mesh* mesh)
{
    const MeshTable* table = TableOf(mesh);
    return table != nullptr ? table->reach : -1;
}
