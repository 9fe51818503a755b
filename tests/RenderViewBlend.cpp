// SPDX-License-Identifier: MIT
// The view between two game steps: the ends are the steps themselves, everything in between
// lies between them (angles the short way round), and a race start or a jump is shown at once.
// The two views blended are never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/ViewBlend.h"

namespace {

constexpr double degree = angleWrap / 360.0;

// Entry 0 follows mover 2; entry 1 stands still.
void ListEntries(View* view)
{
    view->drawCount = 2;
    view->drawList[0] = ViewEntry{};
    view->drawList[0].mover = 2;
    view->drawList[0].place = view->movers[2].place;
    view->drawList[0].direction = view->movers[2].direction;
    view->drawList[1] = ViewEntry{};
    view->drawList[1].mover = noMover;
}

View From()
{
    View view = {};
    view.eye = {100, 20, -300};
    view.heading = 350 * degree;   // turning right through 0 to 10 degrees
    view.pitch = 0;
    view.roll = 3 * degree;
    view.viewOrientation = Orientation(view.roll, view.pitch, view.heading);
    for (int i = 0; i < viewMoverCapacity; ++i) {
        view.movers[i].place = {10.0 * i, 20, 500};
        view.movers[i].direction = {0, 0, 1};
    }
    view.movers[5].direction = {sinTable[359], 0.4, cosTable[359]};   // the preview's turn
    view.scene = 4;
    ListEntries(&view);
    return view;
}

View To()
{
    View view = From();
    view.eye = {110, 24, -270};
    view.heading = 10 * degree;
    view.pitch = 355 * degree;
    view.roll = 0;
    view.viewOrientation = Orientation(view.roll, view.pitch, view.heading);
    for (int i = 0; i < viewMoverCapacity; ++i) {
        view.movers[i].place = {10.0 * i + 6, 20, 530};
        view.movers[i].direction = {1, 0, 1};
    }
    view.movers[5].direction = {sinTable[0], 0.4, cosTable[0]};
    ListEntries(&view);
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

void ExpectSame(const View& got, const View& want, const char* what)
{
    EXPECT_EQ(got.eye.x, want.eye.x) << what;
    EXPECT_EQ(got.eye.y, want.eye.y) << what;
    EXPECT_EQ(got.eye.z, want.eye.z) << what;
    EXPECT_NEAR(Apart(got.heading, want.heading), 0, 1e-12) << what;
    EXPECT_NEAR(Apart(got.pitch, want.pitch), 0, 1e-12) << what;
    EXPECT_NEAR(Apart(got.roll, want.roll), 0, 1e-12) << what;
    for (int i = 0; i < viewMoverCapacity; ++i) {
        EXPECT_EQ(got.movers[i].place.z, want.movers[i].place.z) << what << " mover " << i;
        EXPECT_EQ(got.movers[i].direction.x, want.movers[i].direction.x) << what << " mover " << i;
    }
    EXPECT_EQ(got.drawList[0].place.z, want.movers[2].place.z) << what;
}

TEST(ViewBlend, TheEndsAreTheTwoSteps)
{
    const View from = From(), to = To();
    ExpectSame(BlendViews(from, to, 0.0f), from, "t = 0");
    ExpectSame(BlendViews(from, to, 1.0f), to, "t = 1");
    ExpectSame(from, From(), "from unchanged");
    ExpectSame(to, To(), "to unchanged");
}

TEST(ViewBlend, InBetweenLiesBetweenTheShortWayRound)
{
    const View from = From(), to = To();
    for (float t : {0.1f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.9f}) {
        const View view = BlendViews(from, to, t);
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
        for (int i = 0; i < viewMoverCapacity; ++i) {
            EXPECT_TRUE(
                Between(view.movers[i].place.x, from.movers[i].place.x, to.movers[i].place.x))
                << t;
            EXPECT_TRUE(
                Between(view.movers[i].place.z, from.movers[i].place.z, to.movers[i].place.z))
                << t;
        }
        EXPECT_EQ(view.drawList[0].place.z, view.movers[2].place.z) << "the entry follows";
        EXPECT_EQ(view.drawList[0].direction.x, view.movers[2].direction.x);
        EXPECT_EQ(view.drawList[1].place.z, 0) << "an entry that stands still stays";
        const Mat3 turned = Orientation(view.roll, view.pitch, view.heading);
        EXPECT_EQ(view.viewOrientation.m[2][0], turned.m[2][0]) << t;
        EXPECT_TRUE(Between(view.movers[0].direction.x, 0, 1)) << t;
        // The preview model turning from 359 to 0 degrees turns one degree forward.
        const Vec3& turn = view.movers[5].direction;
        EXPECT_TRUE(Between(turn.x, sinTable[359], 0)) << t;
        EXPECT_GT(turn.z, 0.999) << t;
    }
}

// Nothing of the scene before (the selection, the race before) shows in the first frames of a
// race, and a vehicle put back on the track shows where it landed, while everything else still
// moves smoothly.
TEST(ViewBlend, ARaceStartOrAJumpIsNotBlended)
{
    View to = To();
    to.scene = 5;
    ExpectSame(BlendViews(From(), to, 0.5f), to, "another scene");

    to = To();
    to.eye.x += 640;                // the player put back a track piece away
    to.movers[2].place.z += 1000;   // an opponent too
    to.drawList[0].place = to.movers[2].place;
    View view = BlendViews(From(), to, 0.5f);
    EXPECT_EQ(view.eye.x, to.eye.x);
    EXPECT_EQ(view.heading, to.heading);
    EXPECT_EQ(view.movers[2].place.z, to.movers[2].place.z);
    EXPECT_EQ(view.drawList[0].place.z, to.movers[2].place.z);
    EXPECT_EQ(view.movers[1].place.z, (From().movers[1].place.z + to.movers[1].place.z) / 2);

    // A mover's place is blended in world coordinates: one that moved on to the next segment
    // (its place now measured from that segment's centre) still moves smoothly.
    to = To();
    to.movers[3].anchor = {0, 0, 640};
    to.movers[3].place.z -= 640;
    view = BlendViews(From(), to, 0.5f);
    EXPECT_EQ(view.movers[3].place.z, (500 + 530) / 2.0 - 640);
}

}   // namespace
