// SPDX-License-Identifier: MIT
// The view between two game steps: the ends are the steps themselves, everything in between
// lies between them (angles the short way round), and a race start or a jump is shown at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/ViewBlend.h"

namespace {

constexpr double degree = angleWrap / 360.0;

StepView From()
{
    StepView view = {};
    view.eye = {100, 20, -300};
    view.heading = 350 * degree;   // turning right through 0 to 10 degrees
    view.pitch = 0;
    view.roll = 3 * degree;
    for (int i = 0; i < blendedOpponents; ++i) {
        view.opponentPlace[i] = {10.0 * i, 20, 500};
        view.opponentDirection[i] = {0, 0, 1};
    }
    view.opponentDirection[5] = {sinTable[359], 0.4, cosTable[359]};   // the preview's turn
    view.scene = 4;
    return view;
}

StepView To()
{
    StepView view = From();
    view.eye = {110, 24, -270};
    view.heading = 10 * degree;
    view.pitch = 355 * degree;
    view.roll = 0;
    for (int i = 0; i < blendedOpponents; ++i) {
        view.opponentPlace[i] = {10.0 * i + 6, 20, 530};
        view.opponentDirection[i] = {1, 0, 1};
    }
    view.opponentDirection[5] = {sinTable[0], 0.4, cosTable[0]};
    return view;
}

bool Between(double value, double a, double b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// Signed short-way distance of two angles.
double Apart(double a, double b)
{
    double d = std::fmod(b - a + 1.5 * angleWrap, angleWrap) - angleWrap / 2;
    return std::abs(d);
}

void ExpectSame(const StepView& got, const StepView& want, const char* what)
{
    EXPECT_EQ(got.eye.x, want.eye.x) << what;
    EXPECT_EQ(got.eye.y, want.eye.y) << what;
    EXPECT_EQ(got.eye.z, want.eye.z) << what;
    EXPECT_NEAR(Apart(got.heading, want.heading), 0, 1e-12) << what;
    EXPECT_NEAR(Apart(got.pitch, want.pitch), 0, 1e-12) << what;
    EXPECT_NEAR(Apart(got.roll, want.roll), 0, 1e-12) << what;
    for (int i = 0; i < blendedOpponents; ++i) {
        EXPECT_EQ(got.opponentPlace[i].z, want.opponentPlace[i].z) << what << " opponent " << i;
        EXPECT_EQ(got.opponentDirection[i].x, want.opponentDirection[i].x)
            << what << " opponent " << i;
    }
}

TEST(ViewBlend, TheEndsAreTheTwoSteps)
{
    StepView view;
    BlendViews(From(), To(), 0.0f, &view);
    ExpectSame(view, From(), "t = 0");
    BlendViews(From(), To(), 1.0f, &view);
    ExpectSame(view, To(), "t = 1");
}

TEST(ViewBlend, InBetweenLiesBetweenTheShortWayRound)
{
    const StepView from = From(), to = To();
    for (float t : {0.1f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.9f}) {
        StepView view;
        BlendViews(from, to, t, &view);
        EXPECT_TRUE(Between(view.eye.x, from.eye.x, to.eye.x)) << t;
        EXPECT_TRUE(Between(view.eye.y, from.eye.y, to.eye.y)) << t;
        EXPECT_NEAR(view.eye.z, from.eye.z + t * (to.eye.z - from.eye.z), 1e-9) << t;
        // 350 to 10 degrees passes through 0, not through 180: never further than 20 degrees
        // from either end in all, and always inside [0, angleWrap).
        EXPECT_NEAR(Apart(view.heading, from.heading) + Apart(view.heading, to.heading),
                    20 * degree, 1e-9)
            << t;
        EXPECT_NEAR(Apart(view.heading, from.heading), t * 20 * degree, 1e-6) << t;
        EXPECT_GE(view.heading, 0.0);
        EXPECT_LT(view.heading, angleWrap);
        EXPECT_NEAR(Apart(view.pitch, from.pitch) + Apart(view.pitch, to.pitch), 5 * degree, 1e-9)
            << t;
        EXPECT_TRUE(Between(view.roll, from.roll, to.roll)) << t;
        for (int i = 0; i < blendedOpponents; ++i) {
            EXPECT_TRUE(
                Between(view.opponentPlace[i].x, from.opponentPlace[i].x, to.opponentPlace[i].x))
                << t;
            EXPECT_TRUE(
                Between(view.opponentPlace[i].z, from.opponentPlace[i].z, to.opponentPlace[i].z))
                << t;
        }
        EXPECT_TRUE(Between(view.opponentDirection[0].x, 0, 1)) << t;
        // The preview model turning from 359 to 0 degrees turns one degree forward.
        const Vec3& turn = view.opponentDirection[5];
        EXPECT_TRUE(Between(turn.x, sinTable[359], 0)) << t;
        EXPECT_GT(turn.z, 0.999) << t;
    }
}

// Nothing of the scene before (the selection, the race before) shows in the first frames of a
// race, and a vehicle put back on the track shows where it landed, while everything else still
// moves smoothly.
TEST(ViewBlend, ARaceStartOrAJumpIsNotBlended)
{
    StepView to = To();
    to.scene = 5;
    StepView view;
    BlendViews(From(), to, 0.5f, &view);
    ExpectSame(view, to, "another scene");

    to = To();
    to.eye.x += 640;                 // the player put back a track piece away
    to.opponentPlace[2].z += 1000;   // an opponent too
    BlendViews(From(), to, 0.5f, &view);
    EXPECT_EQ(view.eye.x, to.eye.x);
    EXPECT_EQ(view.heading, to.heading);
    EXPECT_EQ(view.opponentPlace[2].z, to.opponentPlace[2].z);
    EXPECT_EQ(view.opponentPlace[1].z, (From().opponentPlace[1].z + to.opponentPlace[1].z) / 2);
}

}   // namespace
