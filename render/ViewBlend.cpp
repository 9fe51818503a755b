// SPDX-License-Identifier: MIT
// Blending the view between two game steps.
#include "render/ViewBlend.h"

#include <cmath>

namespace {

// Produces an in-between view from two game steps, starting as a copy of the later one, so
// whatever is not blended comes from there. Positions are relative to origins that can differ
// between steps, so eye and movers are blended in world coordinates and then expressed from the
// later origin or anchor. Draw list entries come last, because they take their place and direction
// from the blended movers.
Vec3 Centre(const IntVec3& point)
{
    return Vec3{static_cast<double>(point.x), static_cast<double>(point.y),
                static_cast<double>(point.z)};
}

Vec3 Plus(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Minus(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 BlendPoint(const Vec3& a, const Vec3& b, double t)
{
    return Vec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

bool Jumped(const Vec3& a, const Vec3& b)
{
    double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    // Compares squared lengths, which spares the square root; a distance of exactly maxStepTravel
    // still blends.
    return dx * dx + dy * dy + dz * dz > maxStepTravel * maxStepTravel;
}

// The eye in world coordinates, blended, back in the frame of to's origin; the angles with it
// unless the eye jumped.
void BlendEye(const View& from, const View& to, double share, View* view)
{
    const Vec3 fromEye = Plus(from.eye, Centre(from.viewOrigin));
    const Vec3 toEye = Plus(to.eye, Centre(to.viewOrigin));
    const bool jumped = Jumped(fromEye, toEye);
    view->eye = Minus(jumped ? toEye : BlendPoint(fromEye, toEye, share), Centre(to.viewOrigin));
    // After a jump the angles stay those of to, already in view from the copy.
    if (!jumped) {
        view->heading = BlendAngle(from.heading, to.heading, share, angleWrap);
        view->pitch = BlendAngle(from.pitch, to.pitch, share, angleWrap);
        view->roll = BlendAngle(from.roll, to.roll, share, angleWrap);
    }
    view->viewOrientation = Orientation(view->roll, view->pitch, view->heading);
}

// Mover i in world coordinates, blended, back in the frame of to's anchor.
void BlendMover(const ViewMover& from, const ViewMover& to, double share, ViewMover* mover)
{
    const Vec3 fromPlace = Plus(from.place, Centre(from.anchor));
    const Vec3 toPlace = Plus(to.place, Centre(to.anchor));
    Vec3 place = toPlace;
    // On a jump, place and direction both stay to's, so the mover is not drawn sliding across the
    // gap.
    if (!Jumped(fromPlace, toPlace)) {
        place = BlendPoint(fromPlace, toPlace, share);
        mover->direction = BlendPoint(from.direction, to.direction, share);
    }
    mover->place = Minus(place, Centre(to.anchor));
}

}   // namespace

double BlendAngle(double a, double b, double t, double wrap)
{
    // Takes the shorter way round: with wrap 360, from 350 to 10 gives -340, corrected to 20, so
    // halfway is 360, returned as 0. One correction at the end suffices while a lies in [0, wrap)
    // and t in 0 to 1.
    double difference = std::fmod(b - a, wrap);
    if (difference > wrap / 2) difference -= wrap;
    if (difference < -wrap / 2) difference += wrap;
    double angle = a + difference * t;
    if (angle < 0) angle += wrap;
    if (angle >= wrap) angle -= wrap;
    return angle;
}

View BlendViews(const View& from, const View& to, float t)
{
    View view = to;
    if (from.scene != to.scene || t >= 1.0f) return view;
    // A negative or not-a-number t counts as 0, which gives from's positions.
    double share = t > 0.0f ? t : 0.0;
    BlendEye(from, to, share, &view);
    for (int i = 0; i < viewMoverCapacity; ++i) {
        BlendMover(from.movers[i], to.movers[i], share, &view.movers[i]);
    }
    int count = view.drawCount < viewEntryCapacity ? view.drawCount : viewEntryCapacity;
    for (int e = 0; e < count; ++e) {
        ViewEntry& entry = view.drawList[e];
        if (entry.mover < 0 || entry.mover >= viewMoverCapacity) continue;
        entry.place = view.movers[entry.mover].place;
        entry.direction = view.movers[entry.mover].direction;
    }
    return view;
}
