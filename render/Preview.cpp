// SPDX-License-Identifier: MIT
// The vehicle selection screen: the highlighted vehicle turning on the spot in front of the
// selection picture, with bars for its speed, health and agility. Same instancing, pipeline,
// rasteriser and span drawing as the race; only the scene, the eye and the background differ.
#include "render/Preview.h"

#include "platform/Platform.h"
#include "render/Pipeline.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "render/Spans.h"
#include "render/ViewConstants.h"

namespace {

constexpr Vec3 previewPlace = {0, 0, 50};   // the model stands 50 units ahead of the eye

// The parameter bars: filled in material -100 and the rest in -9, which the preview's drawer
// shows as palette indices 156 and 247; speed, health and agility from the top.
constexpr int barLeft = 20;
constexpr double barLength = 100;
constexpr int barFill = 100, barRest = 9;
constexpr int barRows = 10;
constexpr int barTops[viewBarCapacity] = {180, 240, 300};

}   // namespace

void BuildPreviewSpans(const View& view)
{
    UseViewSize(view.width, view.height);
    SetUpFrustum(view.eye, view.viewOrientation);
    ClearEdgeLists();
    ResetRasterAllocators();
    int count = view.drawCount < viewEntryCapacity ? view.drawCount : viewEntryCapacity;
    for (int e = 0; e < count; ++e) {
        ResetEntryState();
        const ViewEntry& entry = view.drawList[e];
        const Mesh* mesh = entry.mesh;
        OrientMesh(entry.direction, mesh);
        InstanceMesh(&workMesh, previewPlace);
        for (int k = 0; k < workMesh.polygonCount; ++k) {
            const MeshPolygon& polygon = workMesh.polygons[k];
            int material = entry.material != ownMaterials ? entry.material
                                                          : mesh->polygons[k].material;
            DrawPolygon(&polygon, polygon.normal, polygon.planeOffset, material, previewPlace);
        }
    }
    ScanEdges();

    // On a frame of another size the bars keep their places on the scaled picture.
    const ViewLayout layout = LayoutOfView();
    for (int b = 0; b < view.barCount && b < viewBarCapacity; ++b) {
        if (designedView) {
            AddBarSpans(barTops[b], barLeft, barLength, barFill, barRest, view.bars[b].fullScale,
                        view.bars[b].value);
            continue;
        }
        AddBarSpansRows(ScaledPixels(layout, barTops[b]),
                        layout.left + ScaledPixels(layout, barLeft),
                        ScaledPixels(layout, barLength), ScaledPixels(layout, barRows), barFill,
                        barRest, view.bars[b].fullScale, view.bars[b].value);
    }
}

void DrawPreviewSpans(DrawingSurface* surface)
{
    if (surface != nullptr && surface->bitsPerPixel == 8) {
        BeginDirectAccess(surface);
        DrawSpansPreview(surface);
        EndDirectAccess(surface);
    }
}
