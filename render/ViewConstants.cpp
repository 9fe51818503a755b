// SPDX-License-Identifier: MIT
// The view constants of the projection, prepared once at start-up from the display size.
#include "render/ViewConstants.h"

double viewWidth = 640, viewHeight = 480;   // view size in pixels
double fieldOfView = 2.0;                   // divisor of the view size
double xScreenScale = 320, yScreenScale = 240;
double projScale = 320;   // pixels per unit of x/z and y/z, on both axes
double projScaleInv = 1.0 / 320;
double xCenter = 319.5, yCenter = 239.5;   // pixel centres: the middle of the view

void SetViewConstants(int width, int height)
{
    viewWidth = width;
    viewHeight = height;
    fieldOfView = 2.0;
    xScreenScale = viewWidth / fieldOfView;
    yScreenScale = viewHeight / fieldOfView;
    // The larger half size sets the scale, so the wider axis spans exactly the view.
    projScale = xScreenScale > yScreenScale ? xScreenScale : yScreenScale;
    projScaleInv = 1.0 / projScale;
    xCenter = viewWidth / 2.0 - 0.5;
    yCenter = viewHeight / 2.0 - 0.5;
}
