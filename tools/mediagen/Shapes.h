// SPDX-License-Identifier: MIT
// Anti-aliased shapes drawn into coverage masks: discs, ellipses, rounded boxes, polygons.
// Coordinates are in pixels with (0, 0) the top-left corner of the top-left pixel, so the centre
// of pixel (x, y) is (x + 0.5, y + 0.5). Every shape is added with max(), so shapes unite.
#pragma once

#include <span>
#include <vector>

#include "tools/mediagen/Image.h"

struct Point {
    float x, y;
};

void AddDisc(Mask& mask, float centreX, float centreY, float radius);
void AddEllipse(Mask& mask, float centreX, float centreY, float radiusX, float radiusY);
void AddRoundedBox(Mask& mask, float left, float top, float right, float bottom, float radius);
// A thick line with round ends.
void AddLine(Mask& mask, Point from, Point to, float width);
// Polygons filled with the even-odd rule: a contour inside another cuts a hole.
void AddPolygons(Mask& mask, std::span<const std::vector<Point>> contours);
void AddPolygon(Mask& mask, std::span<const Point> corners);
