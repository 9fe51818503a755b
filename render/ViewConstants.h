// SPDX-License-Identifier: MIT
// The view constants: the size of the 3D view, its field of view and the projection's scale and
// centre, set once at start-up from the display size.
#pragma once

// View constants, set once at start-up (SetViewConstants) from the display size.
extern double viewWidth, viewHeight;   // 640, 480
extern double fieldOfView;             // 2.0
extern double xScreenScale, yScreenScale;
extern double projScale, projScaleInv;   // 320, 1/320
extern double xCenter, yCenter;          // 319.5, 239.5

void SetViewConstants(int width, int height);
