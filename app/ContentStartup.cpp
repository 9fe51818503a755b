// SPDX-License-Identifier: MIT
// The content start-up of the game and its release at shutdown (see ContentStartup.h).
#include "app/ContentStartup.h"

#include <cstdio>
#include <cstdlib>

#include "app/DisplayMode.h"
#include "app/FrameView.h"
#include "app/MouseSetup.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "content/Waypoints.h"
#include "platform/Platform.h"
#include "platform/Script.h"
#include "render/Pipeline.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "sim/Camera.h"
#include "sim/Driving.h"
#include "sim/Mouse.h"
#include "sim/Navigation.h"
#include "sim/Player.h"
#include "sim/Race.h"
#include "sim/Random.h"

uint32_t runSeed = 0;

namespace {

constexpr int fatalTextCapacity = 128;

// VELMORA_SEED, else the seed of a replayed recording, else the time.
uint32_t RandomSeed()
{
    uint32_t seed = 0;
    if (SeedSetting(&seed)) return seed;
    if (ScriptSeed(&seed)) return seed;
    return static_cast<uint32_t>(CurrentTimeSeconds());
}

// The renderer's tables sized once for the largest frame this run can draw; a frame they cannot
// hold ends the start with the reason instead of losing rows.
void SizeRendererForFrames()
{
    FrameSetting frame{};
    GetFrameSetting(&frame);
    farViewDistance = frame.farView != 0;
    char why[fatalTextCapacity];
    if (!SizeSpanList(frame.largestHeight, why, sizeof why) ||
        !FrameFitsTables(frame.largestWidth, frame.largestHeight, why, sizeof why)) {
        char text[2 * fatalTextCapacity];
        std::snprintf(text, sizeof text, "velmora: cannot draw at the resolution set: %s", why);
        FatalError(text);
    }
}

}   // namespace

void LoadContent()
{
    mouseState.centreX = screenWidth / 2;
    mouseState.centreY = screenHeight / 2;
    // The game's arithmetic is double throughout; no stored value depends on the precision,
    // and DegreeIndex rounds its own products to single precision.
    ResetRaceState();
    SetViewConstants(screenWidth, screenHeight);
    SizeRendererForFrames();
    runSeed = RandomSeed();
    SeedRandom(runSeed);

    const int failures = LoadCatalogueMeshes();
    if (failures != 0) {
        char text[fatalTextCapacity];
        std::snprintf(text, sizeof text, "velmora: %d of the game's meshes could not be loaded",
                      failures);
        QuietFatalError(text);   // nothing on the screen: the reader's lines say which
    }

    FillVehicleTable();
    LoadWaypointGraphs();   // a missing graph leaves it empty; the game runs on
    AllocateWorkBuffers();
    SetUpMouse();
}

void FreeContent()
{
    FreeTrackMeshes();
    FreeWorkBuffers();
}
