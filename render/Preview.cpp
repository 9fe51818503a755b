// SPDX-License-Identifier: MIT
// The vehicle selection screen: the highlighted vehicle turning on the spot in front of the
// selection picture, with bars for its speed, health and agility. Same instancing, pipeline,
// rasteriser and span drawing as the race; only the scene, the eye and the background differ.
#include "render/Preview.h"

#include "content/MeshCatalogue.h"
#include "platform/Platform.h"
#include "render/Pipeline.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "render/Spans.h"
#include "sim/Camera.h"
#include "sim/Player.h"
#include "sim/PreviewView.h"

namespace {

constexpr Vec3 previewPlace = {0, 0, 50};   // the model stands 50 units ahead of the eye

// The parameter bars: full scale 100, filled in material -100 and the rest in -9, which the
// preview's drawer shows as palette indices 156 and 247.
constexpr int barLeft = 20;
constexpr double barLength = 100;
constexpr int barFill = 100, barRest = 9;
constexpr double barFullScale = 100;
constexpr int speedBarTop = 180, healthBarTop = 240, agilityBarTop = 300;
constexpr double speedScale = 35, healthScale = 150, agilityScale = 1.3;

}   // namespace

void BuildPreviewSpans(int vehicle)
{
    const int v = vehicle;
    SetUpFrustum();
    ClearEdgeLists();
    ResetRasterAllocators();
    for (int e = 0; e < previewParts; ++e) {
        ResetEntryState();
        const Mesh* mesh = drawList[e].mesh;
        OrientMesh(v, mesh);
        InstanceMesh(&workMesh, previewPlace);
        for (int k = 0; k < workMesh.polygonCount; ++k) {
            const MeshPolygon& polygon = workMesh.polygons[k];
            DrawPolygon(&polygon, polygon.normal, polygon.planeOffset, mesh->polygons[k].material,
                        previewPlace);
        }
    }
    ScanEdges();

    const VehicleParams& params = vehicleTable[v];
    AddBarSpans(speedBarTop, barLeft, barLength, barFill, barRest, barFullScale,
                params.maxSpeed / speedScale * 100);
    AddBarSpans(healthBarTop, barLeft, barLength, barFill, barRest, barFullScale,
                params.initialHealth / healthScale * 100);
    AddBarSpans(agilityBarTop, barLeft, barLength, barFill, barRest, barFullScale,
                params.agility / agilityScale * 100);
}

void DrawPreviewSpans(DrawingSurface* surface)
{
    if (surface != nullptr && surface->bitsPerPixel == 8) {
        BeginDirectAccess(surface);
        DrawSpansPreview(surface);
        EndDirectAccess(surface);
    }
}
