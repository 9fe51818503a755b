// SPDX-License-Identifier: MIT
#include "tools/mediagen/Shapes.h"

#include <algorithm>
#include <cmath>

// Sub-rows per pixel row in the polygon filler; 16 gives smooth near-horizontal edges.
constexpr int polygonSubRows = 16;

// Folds one coverage value into the mask. The index isn't checked, so callers clip x and y to the
// mask first, as CoverBox and AddPolygons do. The clamp lets the shape functions return plain
// distances: a value of 20 deep inside a shape becomes 1, and -20 far outside becomes 0.
static void Cover(Mask& mask, int x, int y, float coverage)
{
    float& c = mask.cover[static_cast<size_t>(y) * mask.width + x];
    c = std::max(c, std::clamp(coverage, 0.0f, 1.0f));
}

// Calls coverageAt(x + 0.5, y + 0.5) over the box (clipped to the mask) and keeps the maximum.
template <typename Coverage>
static void CoverBox(Mask& mask, float left, float top, float right, float bottom,
                     Coverage coverageAt)
{
    // The box grows by a pixel on each side because the soft edge reaches half a pixel past the
    // outline. x1 and y1 are exclusive: right = 5.2 gives 7, so column 6 is the last one visited.
    int x0 = std::max(static_cast<int>(std::floor(left)) - 1, 0);
    int y0 = std::max(static_cast<int>(std::floor(top)) - 1, 0);
    int x1 = std::min(static_cast<int>(std::ceil(right)) + 1, mask.width);
    int y1 = std::min(static_cast<int>(std::ceil(bottom)) + 1, mask.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Cover(mask, x, y, coverageAt(x + 0.5f, y + 0.5f));
}

// With equal radii the ellipse's distance estimate becomes exact: (d / r - 1) * r is d - r.
void AddDisc(Mask& mask, float centreX, float centreY, float radius)
{
    AddEllipse(mask, centreX, centreY, radius, radius);
}

void AddEllipse(Mask& mask, float centreX, float centreY, float radiusX, float radiusY)
{
    // The normalised distance has no unit; the smaller radius turns it back into approximate
    // pixels. With radii 20 and 5, a point one pixel beyond the long end gives 0.05 * 5 = 0.25, so
    // the long ends fade more softly than the flat sides. Both radii must be above zero, as they
    // divide.
    float scale = std::min(radiusX, radiusY);
    CoverBox(mask, centreX - radiusX, centreY - radiusY, centreX + radiusX, centreY + radiusY,
             [&](float px, float py) {
                 float dx = (px - centreX) / radiusX, dy = (py - centreY) / radiusY;
                 return 0.5f - (std::sqrt(dx * dx + dy * dy) - 1.0f) * scale;
             });
}

void AddRoundedBox(Mask& mask, float left, float top, float right, float bottom, float radius)
{
    float cx = (left + right) / 2, cy = (top + bottom) / 2;
    // Half extents of the box shrunk by radius; the distance to that inner box minus radius rounds
    // the corners. For a box of 20 by 10 with radius 3 they are 7 and 2. A radius above half the
    // shorter side would make one negative.
    float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    CoverBox(mask, left, top, right, bottom, [&](float px, float py) {
        float qx = std::max(std::abs(px - cx) - hx, 0.0f),
              qy = std::max(std::abs(py - cy) - hy, 0.0f);
        float outside = std::sqrt(qx * qx + qy * qy);
        // Negative within the inner box. Without it a box with radius 0 would have distance 0
        // throughout its inside and be filled at half coverage.
        float inside = std::min(std::max(std::abs(px - cx) - hx, std::abs(py - cy) - hy), 0.0f);
        return 0.5f - (outside + inside - radius);
    });
}

void AddLine(Mask& mask, Point from, Point to, float width)
{
    float half = width / 2;
    float dx = to.x - from.x, dy = to.y - from.y;
    // The floor avoids dividing by zero when from equals to; t is then 0 and the line becomes a
    // dot of the given width.
    float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    CoverBox(mask, std::min(from.x, to.x) - half, std::min(from.y, to.y) - half,
             std::max(from.x, to.x) + half, std::max(from.y, to.y) + half, [&](float px, float py) {
                 // Position of the nearest point along the segment; the clamp to its ends is what
                 // makes them round.
                 float t = std::clamp(((px - from.x) * dx + (py - from.y) * dy) / lengthSquared,
                                      0.0f, 1.0f);
                 float ex = px - (from.x + dx * t), ey = py - (from.y + dy * t);
                 return 0.5f - (std::sqrt(ex * ex + ey * ey) - half);
             });
}

// Adds weight to the pixels of one row between x0 and x1, with fractional end pixels.
static void AccumulateSpan(std::vector<float>& row, float x0, float x1, float weight)
{
    int width = static_cast<int>(row.size());
    x0 = std::clamp(x0, 0.0f, static_cast<float>(width));
    x1 = std::clamp(x1, 0.0f, static_cast<float>(width));
    // A span wholly off either side has been clamped to zero length and ends here, so first is a
    // valid index below.
    if (x1 <= x0) return;
    int first = static_cast<int>(x0), last = static_cast<int>(x1);
    if (first == last) {
        row[first] += (x1 - x0) * weight;
        return;
    }
    // A span from 1.25 to 3.5 gives pixel 1 0.75, pixel 2 1 and pixel 3 0.5, each times weight.
    row[first] += (first + 1 - x0) * weight;
    for (int x = first + 1; x < last; ++x) row[x] += weight;
    // last equals width when the span reaches the right edge, where there is no pixel left to
    // fill.
    if (last < width) row[last] += (x1 - last) * weight;
}

// Finds where each sub-row crosses the contours, fills between pairs of crossings and sums the
// sub-rows into one pixel row. Holes work only among contours of the same call; separate calls
// unite.
void AddPolygons(Mask& mask, std::span<const std::vector<Point>> contours)
{
    std::vector<float> row(mask.width);
    std::vector<float> crossings;
    float weight = 1.0f / polygonSubRows;
    // Reversed start values: without any points firstRow is the mask height and no row is filled.
    float minY = static_cast<float>(mask.height), maxY = 0.0f;
    for (const std::vector<Point>& contour : contours)
        for (Point p : contour) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    int firstRow = std::max(static_cast<int>(std::floor(minY)), 0);
    int endRow = std::min(static_cast<int>(std::ceil(maxY)) + 1, mask.height);
    for (int y = firstRow; y < endRow; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int sub = 0; sub < polygonSubRows; ++sub) {
            float sy = y + (sub + 0.5f) * weight;
            crossings.clear();
            for (const std::vector<Point>& contour : contours) {
                for (size_t i = 0; i < contour.size(); ++i) {
                    Point a = contour[i], b = contour[(i + 1) % contour.size()];
                    // Counting a point on the sub-row as above it makes a shared corner count
                    // consistently, so a closed contour gives an even number of crossings.
                    // Horizontal edges are skipped too, which keeps the division below from being
                    // by zero.
                    if ((a.y <= sy) == (b.y <= sy)) continue;
                    crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings at 2, 5, 7 and 12 fill 2 to 5 and 7 to 12, leaving the gap as a
            // hole.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                AccumulateSpan(row, crossings[i], crossings[i + 1], weight);
        }
        for (int x = 0; x < mask.width; ++x)
            if (row[x] > 0.0f) Cover(mask, x, y, row[x]);
    }
}

void AddPolygon(Mask& mask, std::span<const Point> corners)
{
    std::vector<Point> contour(corners.begin(), corners.end());
    AddPolygons(mask, std::span<const std::vector<Point>>(&contour, 1));
}
