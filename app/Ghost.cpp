// SPDX-License-Identifier: MIT
// The ghost of the best run (see Ghost.h).
#include "app/Ghost.h"

#include <cstdio>

#include "app/BestTimes.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "platform/Features.h"
#include "sim/Player.h"

namespace {

constexpr int ghostParts = 3;   // body, wings and drive of a vehicle, as the opponents have
constexpr int visibleSegments = 3;

// The ghost's own colours, one per part: pale blues that stand apart from the track's and the
// opponents' textures. Each is drawn in the palette entry closest to it.
struct Rgb {
    int red, green, blue;
};
constexpr Rgb ghostColours[ghostParts] = {{150, 210, 255}, {230, 245, 255}, {90, 150, 230}};

GhostPath drivenPath = {nullptr, 0};
GhostPath racedPath = {nullptr, 0};
int32_t ghostVehicle = 0;
int32_t ghostMaterials[ghostParts] = {};

// The palette entry closest to colour, from 1: entry 0 as a flat colour would draw as sky.
int32_t NearestEntry(const Picture* picture, const Rgb& colour)
{
    if (picture == nullptr || picture->hasPalette == 0) return 1;
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < paletteSize; ++i) {
        const PaletteEntry& entry = picture->palette[i];
        long r = entry.red - colour.red, g = entry.green - colour.green,
             b = entry.blue - colour.blue;
        long distance = r * r + g * g + b * b;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// How near the eye, in world units across the ground, the ghost stops being drawn: about two
// and a half vehicle lengths.
constexpr double ghostHideDistance = 100;

bool InTable(int32_t segment) { return segment >= 0 && segment < trackTableSize; }

}   // namespace

bool GhostsRaced() { return gameFeatures.ghost != 0 && KeepingBestTimes(); }

void AllocateGhostPaths()
{
    if (!GhostsRaced() || drivenPath.poses != nullptr) return;
    drivenPath.poses = new GhostPose[maxGhostPoses]();
    racedPath.poses = new GhostPose[maxGhostPoses]();
}

void FreeGhostPaths()
{
    delete[] drivenPath.poses;
    delete[] racedPath.poses;
    drivenPath = {nullptr, 0};
    racedPath = {nullptr, 0};
}

void BeginGhostRace(int level, int vehicle)
{
    drivenPath.count = 0;
    racedPath.count = 0;
    ghostVehicle = vehicle;
    if (!GhostsRaced() || racedPath.poses == nullptr) return;
    ReadBestPath(level, vehicle, &racedPath);
    // The colours come from the race's palette, which the race start has just set.
    for (int part = 0; part < ghostParts; ++part)
        ghostMaterials[part] = -NearestEntry(pictures[pictureTexturesB], ghostColours[part]);
}

void RecordGhostPose()
{
    if (drivenPath.poses == nullptr || drivenPath.count >= maxGhostPoses) return;
    drivenPath.poses[drivenPath.count++] = {player.segment, player.originSegment, player.position,
                                            player.heading, player.pitch,         player.roll};
}

const GhostPath& DrivenGhostPath() { return drivenPath; }
const GhostPath& RacedGhostPath() { return racedPath; }

bool GhostPoseAt(int32_t step, GhostPose* pose)
{
    if (racedPath.poses == nullptr || racedPath.count <= 0 || step <= 0) return false;
    const int32_t index = step <= racedPath.count ? step - 1 : racedPath.count - 1;
    *pose = racedPath.poses[index];
    return true;
}

void AddGhostToView(int32_t step, View* view)
{
    GhostPose pose;
    if (view == nullptr || !GhostPoseAt(step, &pose) || !InTable(pose.originSegment)) return;
    ViewMover& mover = view->movers[ghostMover];
    const TrackSegment& origin = trackTable[pose.originSegment];
    mover.anchor = IntVec3{origin.x, origin.y, origin.z};
    // The ghost stands where its eye was: the place's height is the eye's above the track.
    mover.place = Vec3{pose.position.x, pose.position.y + view->eyeHeight, pose.position.z};
    const Mat3 turn = Orientation(pose.roll, pose.pitch, pose.heading);
    mover.direction = Vec3{turn.m[2][0], turn.m[2][1], turn.m[2][2]};
    // Closer than this the opaque copy would fill the view of a player driving their best line
    // again: it is left out until it draws away.
    const double dx = origin.x + pose.position.x - (view->viewOrigin.x + view->eye.x);
    const double dz = origin.z + pose.position.z - (view->viewOrigin.z + view->eye.z);
    if (dx * dx + dz * dz < ghostHideDistance * ghostHideDistance) return;
    const int32_t first = view->firstVisibleSegment;
    if (pose.segment < first || pose.segment >= first + visibleSegments ||
        view->drawCount + ghostParts > viewEntryCapacity || ghostVehicle < 0 ||
        ghostVehicle >= vehicleCount) {
        return;
    }
    const Mesh* parts[ghostParts] = {&meshCatalogue.opponentB[ghostVehicle],
                                     &meshCatalogue.opponentW[ghostVehicle],
                                     &meshCatalogue.opponentA[ghostVehicle]};
    for (int part = 0; part < ghostParts; ++part) {
        ViewEntry& entry = view->drawList[view->drawCount++];
        entry = ViewEntry{};
        entry.mesh = parts[part];
        entry.anchor = mover.anchor;
        entry.mover = ghostMover;
        entry.place = mover.place;
        entry.direction = mover.direction;
        entry.material = ghostMaterials[part];
        entry.segment = pose.originSegment;
    }
}
