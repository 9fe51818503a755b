// SPDX-License-Identifier: MIT
// The view constants of the projection, set from the frame's size.
#include "render/ViewConstants.h"

#include <cmath>

double viewWidth = 640, viewHeight = 480;   // view size in pixels
double fieldOfView = 2.0;                   // divisor of the view size
double xScreenScale = 320, yScreenScale = 240;
double projScale = 320;   // pixels per unit of x/z and y/z, on both axes
double projScaleInv = 1.0 / 320;
double xCenter = 319.5, yCenter = 239.5;   // pixel centres: the middle of the view
bool designedView = true;

namespace {

// The designed frame's width over its height: the shape whose fields every other frame keeps
// one of.
constexpr double designedAspect = 4.0 / 3.0;

int HeldInside(int value, int high) { return value < 1 ? 1 : (value > high ? high : value); }

}   // namespace

void SetViewConstants(int width, int height)
{
    width = HeldInside(width, maxViewWidth);
    height = HeldInside(height, maxViewHeight);
    viewWidth = width;
    viewHeight = height;
    fieldOfView = 2.0;
    xScreenScale = viewWidth / fieldOfView;
    yScreenScale = viewHeight / fieldOfView;
    designedView = width == designedViewWidth && height == designedViewHeight;
    // The smaller of the two: the height's scale (in the designed shape) for a wider frame, the
    // width's for a narrower one. Both are 320 at 640 x 480, the designed larger half size.
    const double byHeight = yScreenScale * designedAspect;
    projScale = xScreenScale < byHeight ? xScreenScale : byHeight;
    if (designedView) projScale = xScreenScale;
    projScaleInv = 1.0 / projScale;
    xCenter = viewWidth / 2.0 - 0.5;
    yCenter = viewHeight / 2.0 - 0.5;
}

void UseViewSize(int width, int height)
{
    if (width <= 0 || height <= 0) return;   // a view that names no size: the current one
    if (width != static_cast<int>(viewWidth) || height != static_cast<int>(viewHeight))
        SetViewConstants(width, height);
}

ViewLayout LayoutOfView()
{
    if (designedView) return ViewLayout{1.0, 0};
    ViewLayout layout;
    layout.scale = viewHeight / designedViewHeight;
    const int width = static_cast<int>(std::lround(designedViewWidth * layout.scale));
    layout.left = (static_cast<int>(viewWidth) - width) / 2;
    return layout;
}

int ScaledPixels(const ViewLayout& layout, double designed)
{
    return static_cast<int>(std::lround(designed * layout.scale));
}
