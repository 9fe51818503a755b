// The vehicle selection screen: the highlighted vehicle turning on the spot in front of the
// selection picture, with bars for its speed, health and agility. Same instancing, pipeline,
// rasteriser and span drawing as the race; only the scene, the eye and the background differ.
#include "render/Preview.h"

#include "app/Screens.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "platform/Platform.h"
#include "sim/Camera.h"
#include "render/Pipeline.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "render/Spans.h"
#include "sim/Opponents.h"
#include "sim/Player.h"

int32_t previewSpin = 0;   // whole degrees; not reset when the screen is entered again

namespace {

constexpr int fullTurn = 360;
constexpr double previewRise = 0.4;          // height component of the turning direction
constexpr Vec3 previewPlace = {0, 0, 50};    // the model stands 50 units ahead of the eye
constexpr int previewParts = 3;

// The parameter bars: full scale 100, filled in material -100 and the rest in -9, which the
// preview's drawer shows as palette indices 156 and 247.
constexpr int barLeft = 20;
constexpr double barLength = 100;
constexpr int barFill = 100, barRest = 9;
constexpr double barFullScale = 100;
constexpr int speedBarTop = 180, healthBarTop = 240, agilityBarTop = 300;
constexpr double speedScale = 35, healthScale = 150, agilityScale = 1.3;

}  // namespace

void BuildPreviewSpans()
{
    // The eye at the origin looking along +z, y up.
    player.heading = 0;
    player.pitch = 0;
    player.roll = 0;
    BuildViewOrientation();
    player.position = {0, 0, 0};

    if (menuIndex < 0) {
        menuIndex = 0;
    }
    int v = menuIndex % vehicleCount;
    DrawList[0] = {&meshCatalogue.opponentB[v], 0, v};
    DrawList[1] = {&meshCatalogue.opponentW[v], 0, v};
    DrawList[2] = {&meshCatalogue.opponentA[v], 0, v};
    drawCount = previewParts;

    previewSpin = (previewSpin + 1) % fullTurn;
    if (previewSpin < 0) {
        previewSpin += fullTurn;
    }
    // OrientMesh reads the turn from the opponent record of the same number: one degree a
    // frame about the vertical, raised a little.
    opponents[v].direction = {sinTable[previewSpin], cosTable[previewSpin], previewRise};

    SetUpFrustum();
    ClearEdgeLists();
    ResetRasterAllocators();
    for (int e = 0; e < previewParts; ++e) {
        ResetEntryState();
        const Mesh* mesh = DrawList[e].mesh;
        OrientMesh(v, mesh);
        InstanceMesh(&workMesh, previewPlace);
        for (int k = 0; k < workMesh.polygonCount; ++k) {
            const MeshPolygon& polygon = workMesh.polygons[k];
            DrawPolygon(&polygon, polygon.normal, polygon.planeOffset, mesh->polygons[k].material,
                        previewPlace);
        }
    }
    ScanEdges();

    const VehicleParams& vehicle = vehicleTable[v];
    AddBarSpans(speedBarTop, barLeft, barLength, barFill, barRest, barFullScale,
                vehicle.maxSpeed / speedScale * 100);
    AddBarSpans(healthBarTop, barLeft, barLength, barFill, barRest, barFullScale,
                vehicle.initialHealth / healthScale * 100);
    AddBarSpans(agilityBarTop, barLeft, barLength, barFill, barRest, barFullScale,
                vehicle.agility / agilityScale * 100);
}

void PreviewFrame()
{
    BuildPreviewSpans();
    DrawingSurface* surface = CurrentSurface(displayHandle);
    if (surface != nullptr && surface->bitsPerPixel == 8) {
        BeginDirectAccess(surface);
        DrawSpansPreview(surface);
        EndDirectAccess(surface);
    }
}
