// SPDX-License-Identifier: MIT
// The player's camera: view orientation, the track segments in view, and the tracking of the
// player's segment and coordinate origin as the position moves over the 640-unit grid.
#include "sim/Camera.h"

#include <cmath>

#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "sim/Navigation.h"
#include "sim/Player.h"

// Rebuilt from the player's angles by every UpdateCamera; row 2 is the player's forward.
Mat3 viewOrientation;
// Centre of the player's originSegment, set by UpdateCamera; (0, 0, 0) after a reset.
IntVec3 viewOrigin;
// Entries 0..11 are the track parts UpdateCamera chose; the race frame appends behind them.
DrawEntry drawList[drawListSize];
// Valid entries of DrawList: 9 or 12 after UpdateCamera, 0 after a reset.
int32_t drawCount;
int32_t firstVisibleSegment;

namespace {

constexpr int trackEntryCount = 12;     // three segments of three parts plus a fourth segment
constexpr int groupSize = 3;            // consecutive segments always drawn
constexpr double trackingReach = 320;   // half a square: how far a segment's centre reaches
constexpr double originReach = 500;     // the origin moves once the position is this far out

const Mesh* EmptyMesh() { return &meshCatalogue.trackPlain[guardType]; }

// Whether a segment index names a record of the table. Entries for segments past either end
// draw the empty mesh at the nearest record, and tracking never leaves the table.
bool InTable(int segment) { return segment >= 0 && segment < trackTableSize; }

void SetTrackEntry(int entry, const Mesh* set, int segment)
{
    const int type = InTable(segment) ? trackTable[segment].type : guardType;
    if (InTable(segment) && type >= 0 && type < trackSlots) {
        drawList[entry].mesh = &set[type];
        drawList[entry].entrySegment = segment;
    } else {
        drawList[entry].mesh = EmptyMesh();
        drawList[entry].entrySegment = segment < 0 ? 0 : trackTableSize - 1;
    }
}

// Fills entries 0..8 with the three part sets of segments first..first + 2, and entries 9..11
// with the fourth segment when there is one (fourth < 0: none, the entries stay empty).
void FillTrackEntries(int first, int fourth)
{
    for (int entry = 0; entry < trackEntryCount; ++entry) {
        drawList[entry].mesh = EmptyMesh();
        drawList[entry].entrySegment = first;
        // Track parts never belong to an opponent, also when a push rebuilds the list in the
        // middle of a frame over entries the frame had given to opponents.
        drawList[entry].entryOpponent = -1;
    }
    const Mesh* sets[groupSize] = {meshCatalogue.trackPlain, meshCatalogue.trackW,
                                   meshCatalogue.trackG};
    for (int part = 0; part < groupSize; ++part) {
        for (int k = 0; k < groupSize; ++k) {
            SetTrackEntry(part * groupSize + k, sets[part], first + k);
        }
    }
    if (fourth >= 0) {
        for (int part = 0; part < groupSize; ++part) {
            SetTrackEntry(groupSize * groupSize + part, sets[part], fourth);
        }
    }
}

// Which segments the view shows, from how much it looks toward the way out (dA) and the way
// back (dB) of segment s: empties entries 0 to 11, picks the three consecutive segments and the
// optional fourth, and fills their entries. Returns the entry count.
int ChooseVisibleSegments(int s, int o)
{
    const TrackSegment& current = TrackRecord(s);
    const double dA = Dot(player.forward, current.nextDir);
    const double dB = Dot(player.forward, current.prevDir);
    const bool nextIsTrack = TrackRecord(s + 1).type != guardType;
    const bool previousIsTrack = TrackRecord(s - 1).type != guardType;
    int first = s - 1;
    int fourth = -1;
    int count = trackEntryCount;
    if (dA > 0 && dB > 0) {   // on a curve, looking into both ways
        if (dA < dB && nextIsTrack) {
            fourth = s + 2;
        } else if (previousIsTrack) {
            fourth = s - 2;
        }
    } else if (dA > 0) {   // looking ahead
        first = o < s ? o : s;
        if (TrackRecord(first + 2).type != guardType) {
            fourth = first + 3;
        }
    } else if (dB > 0) {   // looking back
        first = (o < s ? s : o) - 2;
        count = groupSize * groupSize;
    } else {   // looking sideways
        if (dA > dB && nextIsTrack) {
            fourth = s + 2;
        } else if (previousIsTrack) {
            fourth = s - 2;
        }
    }
    FillTrackEntries(first, fourth);
    firstVisibleSegment = first;
    return count;
}

void SetViewOrigin(int origin)
{
    const TrackSegment& record = TrackRecord(origin);
    viewOrigin = {record.x, record.y, record.z};
}

// Keeps one axis of the position inside segment s: a position more than half a square from the
// centre of s moves to the previous or the next segment if it lies within their reach, and is
// put at 320 when it lies within none. centre(k) is segment k's centre on that axis, in the
// frame of the position.
template <typename Centre>
int TrackAxis(double& position, int s, Centre centre)
{
    if (std::fabs(position - centre(s)) <= trackingReach) {
        return s;
    }
    if (InTable(s - 1) && std::fabs(centre(s - 1) - position) < trackingReach) {
        return s - 1;
    }
    if (InTable(s + 1) && std::fabs(centre(s + 1) - position) < trackingReach) {
        return s + 1;
    }
    position = trackingReach;
    return s;
}

}   // namespace

void BuildViewOrientation()
{
    viewOrientation = Orientation(player.roll, player.pitch, player.heading);
    player.forward = MatRow(viewOrientation, 2);
}

// The draw list describes the segment the player was in when the run began; a segment change
// made here shows in the list of the next run.
void UpdateCamera()
{
    int s = player.segment;
    int o = player.originSegment;

    BuildViewOrientation();
    drawCount = ChooseVisibleSegments(s, o);
    SetViewOrigin(o);

    s = TrackAxis(player.position.x, s,
                  [](int k) { return double(TrackRecord(k).x) - viewOrigin.x; });
    s = TrackAxis(player.position.z, s,
                  [](int k) { return double(TrackRecord(k).z) - viewOrigin.z; });

    // Keep positions small: once far from the origin, make the current segment the origin. The
    // height is never shifted.
    if (std::fabs(player.position.x) > originReach || std::fabs(player.position.z) > originReach) {
        const TrackSegment& from = TrackRecord(o);
        const TrackSegment& to = TrackRecord(s);
        player.position.x += double(from.x) - to.x;
        player.position.z += double(from.z) - to.z;
        o = s;
    }

    player.segment = s;
    player.originSegment = o;
    SetViewOrigin(o);
}

int ListFarTrack(DrawEntry* out, int capacity)
{
    int lowest = trackTableSize, highest = -1;
    for (int e = 0; e < drawCount && e < drawListSize; ++e) {
        if (drawList[e].entryOpponent >= 0) continue;
        const int segment = drawList[e].entrySegment;
        lowest = segment < lowest ? segment : lowest;
        highest = segment > highest ? segment : highest;
    }
    if (highest < 0 || out == nullptr) return 0;
    const Mesh* sets[groupSize] = {meshCatalogue.trackPlain, meshCatalogue.trackW,
                                   meshCatalogue.trackG};
    auto isTrack = [](int segment) {
        if (!InTable(segment)) return false;
        const int type = trackTable[segment].type;
        return type != guardType && type >= 0 && type < trackSlots;
    };
    int count = 0;
    auto addSegment = [&](int segment) {
        for (int part = 0; part < groupSize; ++part)
            out[count++] = {&sets[part][trackTable[segment].type], segment, -1};
    };
    if (capacity - count >= groupSize && isTrack(lowest - 1)) addSegment(lowest - 1);
    for (int segment = highest + 1; capacity - count >= groupSize && isTrack(segment); ++segment)
        addSegment(segment);
    return count;
}

void ResetDrawList()
{
    viewOrigin = {0, 0, 0};
    drawCount = 0;
    drawList[0] = {EmptyMesh(), 0, -1};
}
