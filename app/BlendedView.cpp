// SPDX-License-Identifier: MIT
// The last two game steps' views, and the blended one standing in while a frame is drawn.
#include "app/BlendedView.h"

#include "app/Screens.h"
#include "content/TrackTable.h"
#include "render/ViewBlend.h"
#include "sim/Camera.h"
#include "sim/Opponents.h"
#include "sim/Player.h"

namespace {

// The views of the step before the latest and of the latest; written by NoteStepView.
StepView earlierStep = {};
StepView latestStep = {};

// The game's records while a blended view stands in them; shown 1 between ShowBlendedView and
// PutBackStepView when something was put in their place.
struct SavedState {
    int32_t shown;
    PlayerState player;
    Mat3 viewOrientation;
    Opponent opponents[opponentTotal];
};
SavedState saved = {};

Vec3 SegmentCentre(int32_t segment)
{
    if (segment < 0 || segment >= trackTableSize) return Vec3{0, 0, 0};
    const TrackSegment& centre = trackTable[segment];
    return Vec3{static_cast<double>(centre.x), static_cast<double>(centre.y),
                static_cast<double>(centre.z)};
}

Vec3 Plus(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Minus(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

// The opponents keep their vectors in the order (x, z, y).
Vec3 FromGrid(const GridVec& v) { return Vec3{v.x, v.y, v.z}; }
GridVec ToGrid(const Vec3& v) { return GridVec{v.x, v.z, v.y}; }

// Steps of the race are one scene from its start to its end; on the selection screen each
// vehicle is a scene of its own.
int32_t CurrentScene()
{
    if (screenState == screenVehicleSelect)
        return -1 - (menuIndex < 0 ? 0 : menuIndex % vehicleCount);
    return static_cast<int32_t>(screenState);
}

// On the selection screen the eye stands at the origin and the track is not in play.
Vec3 EyeOrigin()
{
    return screenState == screenRace ? SegmentCentre(player.originSegment) : Vec3{0, 0, 0};
}

StepView CaptureStepView()
{
    StepView view = {};
    view.eye = Plus(player.position, EyeOrigin());
    view.heading = player.heading;
    view.pitch = player.pitch;
    view.roll = player.roll;
    for (int i = 0; i < opponentTotal && i < blendedOpponents; ++i) {
        const Opponent& opponent = opponents[i];
        view.opponentPlace[i] = Plus(FromGrid(opponent.local), SegmentCentre(opponent.segment));
        view.opponentDirection[i] = FromGrid(opponent.direction);
    }
    view.scene = CurrentScene();
    return view;
}

}   // namespace

void NoteStepView()
{
    earlierStep = latestStep;
    latestStep = CaptureStepView();
}

void ShowBlendedView(float t)
{
    saved.shown = 0;
    if (t >= 1.0f || earlierStep.scene != latestStep.scene || latestStep.scene != CurrentScene())
        return;
    StepView view;
    BlendViews(earlierStep, latestStep, t, &view);
    saved.shown = 1;
    saved.player = player;
    saved.viewOrientation = viewOrientation;
    for (int i = 0; i < opponentTotal; ++i) saved.opponents[i] = opponents[i];

    player.position = Minus(view.eye, EyeOrigin());
    player.heading = view.heading;
    player.pitch = view.pitch;
    player.roll = view.roll;
    BuildViewOrientation();
    for (int i = 0; i < opponentTotal && i < blendedOpponents; ++i) {
        Opponent& opponent = opponents[i];
        opponent.local = ToGrid(Minus(view.opponentPlace[i], SegmentCentre(opponent.segment)));
        opponent.direction = ToGrid(view.opponentDirection[i]);
    }
}

void PutBackStepView()
{
    if (!saved.shown) return;
    player = saved.player;
    viewOrientation = saved.viewOrientation;
    for (int i = 0; i < opponentTotal; ++i) opponents[i] = saved.opponents[i];
    saved.shown = 0;
}
