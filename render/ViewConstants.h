// SPDX-License-Identifier: MIT
// The view constants: the size of the 3D view, its field of view and the projection's scale and
// centre, set from the frame's size (SetViewConstants) before a frame of a new size is drawn.
#pragma once

// View constants of the frame being drawn.
extern double viewWidth, viewHeight;   // 640, 480 as designed
extern double fieldOfView;             // 2.0
extern double xScreenScale, yScreenScale;
extern double projScale, projScaleInv;   // 320, 1/320 at 640 x 480
extern double xCenter, yCenter;          // 319.5, 239.5 at 640 x 480
// True at the designed 640 x 480: the side planes then come from the whole-degree tables, as
// every angle of the game does; at any other size from the exact angles of the frame's edges.
extern bool designedView;

constexpr int designedViewWidth = 640;
constexpr int designedViewHeight = 480;
// The largest frame the renderer draws; SetViewConstants holds every size inside it.
constexpr int maxViewWidth = 7680;
constexpr int maxViewHeight = 4320;

// The projection of a width x height frame ("Hor+"): at 640 x 480 the designed scale, half the
// width. A frame wider than 4:3 keeps the vertical field of 640 x 480 (the scale follows the
// height) and shows more at the sides; a narrower one keeps the horizontal field (the scale
// follows the width). So 4:3 at any size shows the designed view, only sharper. A size outside
// 1 .. maxViewWidth x maxViewHeight is held inside it.
void SetViewConstants(int width, int height);
// SetViewConstants when the size differs from the current one; cheap when it does not. A view
// that names no size (0) is drawn at the current one.
void UseViewSize(int width, int height);

// Where the screens built for 640 x 480 stand on a frame of another size: the designed layout
// scaled by the frame's height / 480, centred across the width. scale is 1 and left 0 at
// 640 x 480.
struct ViewLayout {
    double scale;   // frame pixels per designed pixel
    int left;       // frame column of the designed column 0 (negative: cropped at the sides)
};
ViewLayout LayoutOfView();
// A designed coordinate or length in frame pixels, rounded to whole pixels.
int ScaledPixels(const ViewLayout& layout, double designed);
