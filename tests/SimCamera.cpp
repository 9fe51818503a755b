// SPDX-License-Identifier: MIT
// The camera: the view orientation, the track segments the draw list names in each of the four
// viewing cases, the tracking of the player's segment and the move of the coordinate origin.
#include "content/MeshCatalogue.h"

#include "SimFixture.h"

namespace {

constexpr int curveType = 4;

class CameraTest : public SimTest {
protected:
    static void Look(int segment, int origin, double heading)
    {
        player.segment = segment;
        player.originSegment = origin;
        player.heading = heading;
        player.position = {0, -10, 0};
    }

    // Entries 0..8 name segments first..first + 2 in the three part sets; 9..11 the fourth
    // segment, or the empty mesh when fourth < 0.
    static void ExpectEntries(int first, int fourth, const char* what)
    {
        const Mesh* sets[3] = {meshCatalogue.trackPlain, meshCatalogue.trackW,
                               meshCatalogue.trackG};
        for (int part = 0; part < 3; ++part) {
            for (int k = 0; k < 3; ++k) {
                const DrawEntry& e = drawList[part * 3 + k];
                EXPECT_EQ(e.entrySegment, first + k) << what << " entry " << part * 3 + k;
                EXPECT_EQ(e.mesh, &sets[part][trackTable[first + k].type])
                    << what << " entry " << part * 3 + k;
            }
            const DrawEntry& e = drawList[9 + part];
            if (fourth >= 0) {
                EXPECT_EQ(e.entrySegment, fourth) << what << " entry " << 9 + part;
                EXPECT_EQ(e.mesh, &sets[part][trackTable[fourth].type])
                    << what << " entry " << 9 + part;
            } else {
                EXPECT_EQ(e.mesh, &meshCatalogue.trackPlain[guardType])
                    << what << " entry " << 9 + part;
            }
        }
        for (int entry = 0; entry < 12; ++entry) {
            EXPECT_EQ(drawList[entry].entryOpponent, -1) << what << " entry " << entry;
        }
        EXPECT_EQ(firstVisibleSegment, first) << what;
    }

    // Leftovers of an earlier frame: opponent parts in every entry.
    static void FillWithOpponentParts()
    {
        for (DrawEntry& e : drawList) {
            e = DrawEntry{&meshCatalogue.opponentB[0], 1, 3};
        }
    }
};

// At the start of a race the view looks ahead along the start piece: segments 2, 3, 4 and, where
// record 4 is not a guard, segment 5 as the fourth.
TEST_F(CameraTest, StartOfRaceLooksAhead)
{
    struct Case {
        int pieces;
        int fourth;
    };
    const Case cases[] = {{6, 5}, {1, 5}, {0, -1}};
    for (const Case& c : cases) {
        BuildStraightLevel(c.pieces);
        ResetDrawList();
        FillWithOpponentParts();
        Look(startSegment, startSegment, 0);
        UpdateCamera();
        EXPECT_DOUBLE_EQ(player.forward.x, 0);
        EXPECT_DOUBLE_EQ(player.forward.y, 0);
        EXPECT_DOUBLE_EQ(player.forward.z, 1);
        EXPECT_EQ(drawCount, 12) << c.pieces << " pieces";
        ExpectEntries(startSegment, c.fourth, c.pieces == 0 ? "no pieces" : "pieces");
        EXPECT_EQ(player.segment, startSegment);
    }
}

TEST_F(CameraTest, ViewingCasesChooseTheSegmentsInView)
{
    // Record 3 is a curve from +z to +x, record 4 a straight along +x.
    auto curveLevel = [] {
        BuildStraightLevel(4);
        trackTable[3] = {curveType, 0, {1, 0, 0}, {0, 0, -1}, 0, 0, 640};
        trackTable[4] = {straightType, 15, {1, 0, 0}, {-1, 0, 0}, 640, 0, 640};
        trackTable[5] = {straightType, 15, {0, 0, 1}, {-1, 0, 0}, 1280, 0, 640};
    };
    struct Case {
        const char* what;
        bool curve;
        int segment, origin;
        double heading;
        int first, fourth, count;
    };
    const Case cases[] = {
        {"ahead, origin behind", false, 5, 4, 0, 4, 7, 12},
        {"ahead, origin here", false, 5, 5, 0, 5, 8, 12},
        {"ahead, no fourth past the end", false, 8, 8, 0, 8, -1, 12},
        {"back, origin behind", false, 5, 4, 3.1416, 3, -1, 9},
        {"back, origin ahead", false, 4, 5, 3.1416, 3, -1, 9},
        {"sideways", false, 5, 5, 1.5710, 4, 3, 12},
        {"sideways on the start piece: behind it only guards", false, 2, 2, 1.5710, 1, -1, 12},
        {"on the curve, looking more out than back", true, 3, 3, 2.0950, 2, 1, 12},
        {"on the curve, looking more back than out", true, 3, 3, 2.6190, 2, 5, 12},
    };
    for (const Case& c : cases) {
        if (c.curve) {
            curveLevel();
        } else {
            BuildStraightLevel(6);
        }
        FillWithOpponentParts();
        Look(c.segment, c.origin, c.heading);
        UpdateCamera();
        EXPECT_EQ(drawCount, c.count) << c.what;
        ExpectEntries(c.first, c.fourth, c.what);
    }
}

// The segment follows the position across the 640-unit grid one step per axis and run; the
// origin follows the segment once the position is more than 500 out, leaving the world point
// (view origin + position) where it was.
TEST_F(CameraTest, SegmentTrackingAndOriginMove)
{
    struct Case {
        const char* what;
        int segment, origin;
        double x, z;
        int segmentAfter, originAfter;
        double xAfter, zAfter;
    };
    const Case cases[] = {
        {"within the segment", 2, 2, 100, 320, 2, 2, 100, 320},
        {"past half a square ahead", 2, 2, 0, 321, 3, 2, 0, 321},
        {"past 500: the origin moves one square", 2, 2, 0, 501, 3, 3, 0, -139},
        {"back into the previous one", 3, 3, 0, -321, 2, 3, 0, -321},
        {"beside the track in x", 4, 4, -400, 10, 4, 4, 320, 10},
        {"beside on the other side too", 4, 4, 400, 10, 4, 4, 320, 10},
        {"two squares ahead", 2, 2, 0, 1000, 2, 2, 0, 320},
    };
    for (const Case& c : cases) {
        Look(c.segment, c.origin, 0);
        player.position.x = c.x;
        player.position.z = c.z;
        const double worldZ = trackTable[c.origin].z + c.z;
        UpdateCamera();
        EXPECT_EQ(player.segment, c.segmentAfter) << c.what;
        EXPECT_EQ(player.originSegment, c.originAfter) << c.what;
        EXPECT_DOUBLE_EQ(player.position.x, c.xAfter) << c.what;
        EXPECT_DOUBLE_EQ(player.position.z, c.zAfter) << c.what;
        EXPECT_DOUBLE_EQ(player.position.y, -10) << c.what;
        EXPECT_EQ(viewOrigin.z, trackTable[c.originAfter].z) << c.what;
        if (c.zAfter != 320) {
            EXPECT_DOUBLE_EQ(viewOrigin.z + player.position.z, worldZ) << c.what;
        }
        // The list shows the segment the run began in.
        EXPECT_EQ(firstVisibleSegment, c.origin < c.segment ? c.origin : c.segment) << c.what;
    }
}

// Tracking in x on a level that turns: from the curve at (0, 640) into the straight at (640, 640).
TEST_F(CameraTest, SegmentTrackingFollowsTheTurn)
{
    BuildStraightLevel(4);
    trackTable[3] = {curveType, 0, {1, 0, 0}, {0, 0, -1}, 0, 0, 640};
    trackTable[4] = {straightType, 15, {1, 0, 0}, {-1, 0, 0}, 640, 0, 640};
    Look(3, 3, 1.5710);
    player.position.x = 330;
    UpdateCamera();
    EXPECT_EQ(player.segment, 4);
    EXPECT_EQ(player.originSegment, 3);
    player.position.x = 510;
    UpdateCamera();
    EXPECT_EQ(player.originSegment, 4);
    EXPECT_DOUBLE_EQ(player.position.x, 510 - 640);
    EXPECT_EQ(viewOrigin.x, 640);
    EXPECT_EQ(viewOrigin.z, 640);
}

// Near the end of the table the list and the tracking stay inside it: records past the table
// read as guards at the world origin, and are never entered.
TEST_F(CameraTest, NeverLeavesTheTable)
{
    const int last = trackTableSize - 1;
    trackTable[last - 1] = {straightType, straightGraph, {0, 0, 1}, {0, 0, -1}, 0, 0, 1280};
    trackTable[last] = {straightType, straightGraph, {0, 0, 1}, {0, 0, -1}, 0, 0, 640};
    Look(last - 1, last - 1, 0);
    UpdateCamera();
    EXPECT_EQ(drawCount, 12);
    for (int entry = 0; entry < drawCount; ++entry) {
        EXPECT_GE(drawList[entry].entrySegment, 0) << entry;
        EXPECT_LT(drawList[entry].entrySegment, trackTableSize) << entry;
    }
    EXPECT_EQ(drawList[1].mesh, &meshCatalogue.trackPlain[straightType]);
    EXPECT_EQ(drawList[2].mesh, &meshCatalogue.trackPlain[guardType]);

    Look(last, last, 0);
    player.position
        .z = -500;   // within reach of the world origin, where a record past the end would lie
    UpdateCamera();
    EXPECT_EQ(player.segment, last);
    EXPECT_DOUBLE_EQ(player.position.z, 320);
}

}   // namespace
