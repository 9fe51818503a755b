// SPDX-License-Identifier: MIT
// Blending the view between two game steps.
#include "render/ViewBlend.h"

#include <cmath>

namespace {

Vec3 BlendPoint(const Vec3& a, const Vec3& b, double t)
{
    return Vec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

bool Jumped(const Vec3& a, const Vec3& b)
{
    double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return dx * dx + dy * dy + dz * dz > maxStepTravel * maxStepTravel;
}

}   // namespace

double BlendAngle(double a, double b, double t, double wrap)
{
    double difference = std::fmod(b - a, wrap);
    if (difference > wrap / 2) difference -= wrap;
    if (difference < -wrap / 2) difference += wrap;
    double angle = a + difference * t;
    if (angle < 0) angle += wrap;
    if (angle >= wrap) angle -= wrap;
    return angle;
}

void BlendViews(const StepView& from, const StepView& to, float t, StepView* out)
{
    if (from.scene != to.scene || t >= 1.0f) {
        *out = to;
        return;
    }
    double share = t > 0.0f ? t : 0.0;
    bool eyeJumped = Jumped(from.eye, to.eye);
    StepView view = to;
    view.eye = eyeJumped ? to.eye : BlendPoint(from.eye, to.eye, share);
    if (!eyeJumped) {
        view.heading = BlendAngle(from.heading, to.heading, share, angleWrap);
        view.pitch = BlendAngle(from.pitch, to.pitch, share, angleWrap);
        view.roll = BlendAngle(from.roll, to.roll, share, angleWrap);
    }
    for (int i = 0; i < blendedOpponents; ++i) {
        if (Jumped(from.opponentPlace[i], to.opponentPlace[i])) continue;
        view.opponentPlace[i] = BlendPoint(from.opponentPlace[i], to.opponentPlace[i], share);
        view.opponentDirection[i] = BlendPoint(from.opponentDirection[i], to.opponentDirection[i],
                                               share);
    }
    *out = view;
}
