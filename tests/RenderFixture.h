// SPDX-License-Identifier: MIT
// Test support for the renderer: the eye at the origin looking along +z, screen polygons
// entered straight into the edge tables, and a walk over the span list.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "render/Pipeline.h"
#include "render/Rasteriser.h"

constexpr int viewW = 640;
constexpr int viewH = 480;

// The eye of the selection preview: position 0, all angles 0, the identity view, and the
// frustum of it.
inline void IdentityView()
{
    SetViewConstants(viewW, viewH);
    SetUpFrustum({0, 0, 0}, Orientation(0, 0, 0));
}

// A frame's tables emptied as the race frame empties them.
inline void BeginRasterFrame()
{
    ClearEdgeLists();
    ResetRasterAllocators();
}

// A screen polygon (corners clockwise on the screen: the first edge of a square runs right)
// on a plane of constant depth. The points live in the shape, as shared screen points do.
struct ScreenShape {
    ScreenPoint points[maxPolygonCorners];
    ScreenPolygon polygon{};
    MeshPolygon corners{};

    ScreenShape(std::initializer_list<ScreenPoint> corners_)
    {
        int n = 0;
        for (const ScreenPoint& p : corners_) {
            points[n] = p;
            polygon.points[n] = &points[n];
            corners.texCoords[n][0] = corners.texCoords[n][1] = 0;
            ++n;
        }
        polygon.vertexCount = corners.vertexCount = n;
    }

    // Enters the shape on a view plane with a material (the points are re-aimed at this
    // copy of the shape first).
    void EnterOnPlane(const ViewPlane& plane, int material)
    {
        for (int i = 0; i < polygon.vertexCount; ++i) {
            polygon.points[i] = &points[i];
        }
        currentMaterial = material;
        AddPolygonEdges(plane, polygon, corners);
    }

    // At view depth z: 1/z the same at every pixel.
    void Enter(double z, int material) { EnterOnPlane(ViewPlane{z, {0, 0, 1}}, material); }
};

// An axis-aligned rectangle [left, right) x [top, bottom) in screen coordinates.
inline ScreenShape Rectangle(double left, double top, double right, double bottom)
{
    return ScreenShape{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// The spans of the list up to the end marker, in order.
inline std::vector<Span> SpanList()
{
    std::vector<Span> list;
    for (const Span* span = spans; span->x != spanEndMarker; ++span) {
        list.push_back(*span);
    }
    return list;
}

inline std::vector<Span> SpansOnLine(int y)
{
    std::vector<Span> line;
    for (const Span& span : SpanList()) {
        if (span.y == y) {
            line.push_back(span);
        }
    }
    return line;
}

// Every pixel of every line covered by exactly one span, and a line's spans in column order.
inline ::testing::AssertionResult CoversEveryPixelOnce()
{
    static int covered[viewH][viewW];
    for (auto& row : covered) {
        for (int& count : row) {
            count = 0;
        }
    }
    int lastY = 0, nextX = 0;
    for (const Span& span : SpanList()) {
        if (span.y < 0 || span.y >= viewH || span.x < 0 || span.count <= 0 ||
            span.x + span.count > viewW) {
            return ::testing::AssertionFailure() << "span off the view: line " << span.y << " x "
                                                 << span.x << " count " << span.count;
        }
        if (span.y != lastY) {
            lastY = span.y;
            nextX = 0;
        }
        if (span.x != nextX) {
            return ::testing::AssertionFailure()
                   << "line " << span.y << ": span at " << span.x << ", expected " << nextX;
        }
        nextX = span.x + span.count;
        for (int x = span.x; x < span.x + span.count; ++x) {
            ++covered[span.y][x];
        }
    }
    for (int y = 0; y < viewH; ++y) {
        for (int x = 0; x < viewW; ++x) {
            if (covered[y][x] != 1) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") covered " << covered[y][x] << " times";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
