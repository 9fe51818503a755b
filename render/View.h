// SPDX-License-Identifier: MIT
// The view: everything a frame shows, in one record. The game fills one after each of its steps
// (app/FrameView.cpp); the renderer draws from it as a const record and reads nothing of the
// game's state. A frame between two steps draws a third record blended from the last two
// (BlendViews, render/ViewBlend.h).
#pragma once

#include <cstdint>

#include "content/Mesh.h"
#include "core/Math.h"

constexpr int viewEntryCapacity = 50;   // draw list entries; a race step lists at most 12 + 1 + 18
constexpr int viewMoverCapacity = 7;    // things that move between steps (opponents, the ghost,
                                        // the model)
constexpr int viewBarCapacity = 3;      // the race shows two bars, the selection screen three
constexpr int32_t noMover = -1;         // an entry that stands still: a track part, the beam
constexpr int32_t ownMaterials = -1;    // an entry drawn with its mesh's own materials

// Something that moves between steps and whose entries follow it: an opponent's vehicle, the
// turning model of the selection screen.
struct ViewMover {
    IntVec3 anchor;   // the centre of the track segment it is on, in world units
    Vec3 place;       // from anchor to where it stands; y is its height above the track
    Vec3 direction;   // its direction of travel (any length), y the height
};

// One mesh to draw. The renderer places it at anchor - viewOrigin (+ place, for an entry that
// follows a mover, its height taken into the frame of the eye) and turns it by direction.
struct ViewEntry {
    const Mesh* mesh;
    IntVec3 anchor;     // centre of the track segment it stands on, in world units
    int32_t mover;      // the mover it follows, or noMover
    Vec3 place;         // the mover's place (0 for noMover)
    Vec3 direction;     // the mover's direction (0 for noMover: not turned)
    int32_t material;   // every polygon drawn in this material, or ownMaterials
    int32_t segment;    // the track segment it stands on (what the game listed)
};

// A bar's value against its full scale; the screen decides where the bars stand.
struct ViewBar {
    double fullScale;
    double value;
};

struct View {
    int32_t scene;   // views of different scenes are never blended
    int32_t width;   // the frame's size in pixels
    int32_t height;
    Mat3 viewOrientation;          // rows viewRight (0), viewUp (1) and forward (2), world space
    double heading, pitch, roll;   // the angles viewOrientation was built from, radians
    Vec3 eye;                      // the eye's position, from viewOrigin
    double eyeHeight;              // the eye stands this far above eye.y and the movers' places
    IntVec3 viewOrigin;            // the centre of the eye's origin segment, world units
    ViewEntry drawList[viewEntryCapacity];
    int32_t drawCount;
    int32_t firstVisibleSegment;   // first of the three consecutive segments listed
    ViewMover movers[viewMoverCapacity];
    ViewBar bars[viewBarCapacity];
    int32_t barCount;
};
