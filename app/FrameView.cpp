// SPDX-License-Identifier: MIT
// The view records of the last two steps, filled from the game's state, and the one a frame
// draws.
#include "app/FrameView.h"

#include "app/DisplayMode.h"
#include "app/RaceRecords.h"
#include "app/Screens.h"
#include "content/TrackTable.h"
#include "render/ViewBlend.h"
#include "sim/Camera.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/PreviewView.h"

static_assert(drawListSize <= viewEntryCapacity, "the view holds the whole draw list");
static_assert(opponentTotal <= viewMoverCapacity, "every opponent is a mover of the view");
static_assert(vehicleCount <= viewMoverCapacity, "the preview's model is the mover of its number");

bool farViewDistance = false;

namespace {

// A scene no step has: the views noted before a race start or at start-up.
constexpr int32_t noScene = -1000;

// The views of the step before the latest and of the latest, written by NoteRaceView and
// NotePreviewView; the blended view a frame between steps draws, written by FrameView.
View earlierView = {};
View latestView = {};
View blendedView = {};

// The preview's vehicle bars show these as 100: the fastest speed, the most health, the best
// agility.
constexpr double speedScale = 35, healthScale = 150, agilityScale = 1.3;
constexpr double previewBarScale = 100;

bool ValidSegment(int32_t segment) { return segment >= 0 && segment < trackTableSize; }

IntVec3 SegmentCentre(int32_t segment)
{
    if (!ValidSegment(segment)) return IntVec3{0, 0, 0};
    const TrackSegment& centre = trackTable[segment];
    return IntVec3{centre.x, centre.y, centre.z};
}

// Steps of the race are one scene from its start to its end; on the selection screen each
// vehicle is a scene of its own.
int32_t CurrentScene()
{
    if (screenState == screenVehicleSelect)
        return -1 - (menuIndex < 0 ? 0 : menuIndex % vehicleCount);
    return static_cast<int32_t>(screenState);
}

// What every view takes from the player: the eye, its angles and orientation, the frame's size.
void FillEye(View* view)
{
    view->scene = CurrentScene();
    // The frame's size is the surface's: in a window it may follow the window between steps.
    const DrawingSurface* surface = CurrentSurface(displayHandle);
    const bool indexed = surface != nullptr && surface->bitsPerPixel == indexedBits;
    view->width = indexed ? surface->width : screenWidth;
    view->height = indexed ? surface->height : screenHeight;
    view->viewOrientation = viewOrientation;
    view->heading = player.heading;
    view->pitch = player.pitch;
    view->roll = player.roll;
    view->eye = player.position;
    view->eyeHeight = eyeHeightOffset;
}

// The opponents keep their vectors as (x, z, y); the view's are (x, y, z), y the height.
Vec3 FromGrid(const GridVec& v) { return Vec3{v.x, v.y, v.z}; }

void FillMovers(View* view)
{
    for (int i = 0; i < viewMoverCapacity; ++i) {
        view->movers[i] = ViewMover{};
        if (i >= opponentTotal) continue;
        const Opponent& opponent = opponents[i];
        view->movers[i] = {SegmentCentre(opponent.segment), FromGrid(opponent.local),
                           FromGrid(opponent.direction)};
    }
}

// Entry e of the game's draw list: an entry on a segment outside the table draws nothing.
ViewEntry ListedEntry(const View& view, const DrawEntry& listed)
{
    ViewEntry entry = {};
    entry.mesh = ValidSegment(listed.entrySegment) ? listed.mesh : nullptr;
    entry.anchor = SegmentCentre(listed.entrySegment);
    entry.mover = listed.entryOpponent >= 0 && listed.entryOpponent < opponentTotal
                      ? listed.entryOpponent
                      : noMover;
    if (entry.mover != noMover) {
        entry.place = view.movers[entry.mover].place;
        entry.direction = view.movers[entry.mover].direction;
    }
    entry.material = ownMaterials;
    return entry;
}

}   // namespace

void FillRaceView(View* view)
{
    FillEye(view);
    view->viewOrigin = viewOrigin;
    FillMovers(view);
    int count = drawCount < 0 ? 0 : drawCount < drawListSize ? drawCount : drawListSize;
    for (int e = 0; e < count; ++e) view->drawList[e] = ListedEntry(*view, drawList[e]);
    if (farViewDistance) {
        // The free entries take the track beyond the designed pieces.
        static DrawEntry far[viewEntryCapacity];
        const int farCount = ListFarTrack(far, viewEntryCapacity - count);
        for (int e = 0; e < farCount; ++e) view->drawList[count + e] = ListedEntry(*view, far[e]);
        count += farCount;
    }
    view->drawCount = count;
    view->firstVisibleSegment = firstVisibleSegment;
    view->barCount = 0;
    if (player.vehicle >= 0 && player.vehicle < vehicleCount) {
        const VehicleParams& vehicle = vehicleTable[player.vehicle];
        view->bars[0] = {vehicle.maxSpeed, player.shownSpeed};
        view->bars[1] = {vehicle.initialHealth, player.health};
        view->barCount = 2;
    }
}

void FillPreviewView(int vehicle, View* view)
{
    const int v = vehicle < 0 || vehicle >= vehicleCount ? 0 : vehicle;
    FillEye(view);
    view->viewOrigin = IntVec3{0, 0, 0};   // the eye stands at the origin; no track is in play
    for (ViewMover& mover : view->movers) mover = ViewMover{};
    view->movers[v].direction = previewDirection;
    view->drawCount = 0;
    for (int e = 0; e < previewParts; ++e) {
        ViewEntry& entry = view->drawList[view->drawCount++];
        entry = ViewEntry{};
        entry.mesh = drawList[e].mesh;
        entry.mover = v;
        entry.direction = previewDirection;
        entry.material = ownMaterials;
    }
    view->firstVisibleSegment = 0;
    const VehicleParams& params = vehicleTable[v];
    view->bars[0] = {previewBarScale, params.maxSpeed / speedScale * 100};
    view->bars[1] = {previewBarScale, params.initialHealth / healthScale * 100};
    view->bars[2] = {previewBarScale, params.agility / agilityScale * 100};
    view->barCount = 3;
}

void NoteRaceView()
{
    earlierView = latestView;
    FillRaceView(&latestView);
    AddRaceExtrasToView(&latestView);
}

void NotePreviewView(int vehicle)
{
    earlierView = latestView;
    FillPreviewView(vehicle, &latestView);
}

const View& FrameView(float t)
{
    if (t >= 1.0f || latestView.scene != CurrentScene()) return latestView;
    blendedView = BlendViews(earlierView, latestView, t);
    return blendedView;
}

void ForgetNotedViews()
{
    earlierView.scene = noScene;
    latestView.scene = noScene;
}
