// SPDX-License-Identifier: MIT
// Fuzz target: the VRML mesh reader. The input is the file "Meshes\fuzz.wrl".
//
// A refused mesh is left empty; a loaded one fits the renderer's working mesh, and every
// polygon has 3 to 8 corners among its own vertices, a finite unit normal and texture
// coordinates inside a 64 x 64 tile.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "content/Mesh.h"
#include "content/MeshReader.h"
#include "fuzz/FuzzSupport.h"
#include "render/RaceFrame.h"

namespace {

constexpr int material = 7;

void CheckPolygon(const Mesh& mesh, const MeshPolygon& polygon)
{
    FUZZ_CHECK(polygon.vertexCount >= 3 && polygon.vertexCount <= maxPolygonCorners);
    for (int c = 0; c < polygon.vertexCount; ++c) {
        FUZZ_CHECK(polygon.vertices[c] >= mesh.vertices &&
                   polygon.vertices[c] < mesh.vertices + mesh.vertexCount);
    }
    const Vec3& n = polygon.normal;
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    FUZZ_CHECK(std::fabs(length - 1.0) < 1e-6);
    FUZZ_CHECK(std::isfinite(polygon.planeOffset));
    for (int c = 0; c < 3; ++c) {
        for (double t : polygon.texCoords[c]) FUZZ_CHECK(t >= 0.0 && t <= 63.0);
    }
    FUZZ_CHECK(polygon.material == material);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchFolder();
    WriteGameFile("Meshes\\fuzz.wrl", data, size);
    Mesh mesh{};
    const int result = LoadMesh(&mesh, material, "Meshes\\fuzz.wrl");
    if (result != meshOk) {
        FUZZ_CHECK(mesh.vertexCount == 0 && mesh.polygonCount == 0);
        FUZZ_CHECK(mesh.vertices == nullptr && mesh.polygons == nullptr);
        return 0;
    }
    FUZZ_CHECK(mesh.vertexCount >= 0 && mesh.vertexCount <= workMeshCapacity);
    FUZZ_CHECK(mesh.polygonCount >= 0 && mesh.polygonCount <= workMeshCapacity);
    for (int i = 0; i < mesh.vertexCount; ++i) {
        const MeshVertex& v = mesh.vertices[i];
        FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    for (int i = 0; i < mesh.polygonCount; ++i) CheckPolygon(mesh, mesh.polygons[i]);
    FreeMesh(&mesh);
    return 0;
}
