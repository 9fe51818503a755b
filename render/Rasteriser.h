// SPDX-License-Identifier: MIT
// The scan-line rasteriser: polygons enter as edges per scan line and one Surface each (1/z as
// a plane on the screen); ScanEdges walks the lines keeping surfaces sorted by depth and emits
// one span per visible run. Every pixel of the view is covered by exactly one span per frame.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "content/Mesh.h"
#include "render/Pipeline.h"
#include "render/ViewConstants.h"

struct Surface;

struct Edge {
    int32_t x;         // 16.16 screen x on the current scan line
    int32_t xStep;     // 16.16 change of x per scan line
    int32_t leading;   // 1 where the polygon begins (left to right), 0 where it ends
    Surface* surface;
    Edge* next;
    Edge* prev;
    Edge* nextRemove;
    int32_t topY;
    int32_t lastY;   // the last scan line the edge crosses
    double u, v;     // texture coordinates at the top corner
    double uStep, vStep;
};

struct Surface {
    Surface* next;                         // toward the back of the stack
    Surface* prev;                         // toward the front
    int32_t material;                      // 0 only for the background
    double zinv00, zinvStepX, zinvStepY;   // 1/z = zinv00 + zinvStepX sx + zinvStepY sy
    int32_t state;   // leading minus trailing edges crossed on this line; 1 = in the stack
    // Where the walk of line walkLine has been: the last leading edge of this surface crossed,
    // and the first trailing edge crossed after it (or none), as entered, with their x on that
    // line. They spare a span the search for its two edges along the active edges, and let the
    // walk step the edges it has crossed in place.
    const Edge* walkLeading;
    const Edge* walkTrailing;
    int32_t walkLeadingX;
    int32_t walkTrailingX;
    int32_t walkLine;
};

struct Span {
    int32_t x, y, count, material;
    int32_t u, v;           // texture coordinates at the first pixel, scaled by 65535
    int32_t uStep, vStep;   // per pixel, scaled by 65535
};

constexpr int edgeFractionBits = 16;     // edge x: 16.16 fixed point
constexpr double edgeOne = 65536.0;      // one pixel in edge x
constexpr double texelScale = 65535.0;   // span texture coordinates: not 65536, so the
                                         // far edge of a tile never wraps to the next

// Truncation toward zero to 32 bits that saturates instead of overflowing (and gives 0 for
// not-a-number): for fixed-point values that only degenerate geometry drives out of range.
// Every span's texture values go through it: where the processor's truncation reports its own
// "out of range" (the smallest value, which it gives for not-a-number too), the value is
// looked at again; everywhere else that truncation is the result.
inline int32_t TruncToInt32(double value)
{
#if defined(__SSE2__)
    const int32_t truncated = _mm_cvttsd_si32(_mm_set_sd(value));
    if (truncated != INT32_MIN) {
        return truncated;
    }
#endif
    if (value > -2147483649.0 && value < 2147483648.0) {
        return static_cast<int32_t>(value);
    }
    return value > 0 ? INT32_MAX : (value < 0 ? INT32_MIN : 0);
}

constexpr int edgeCapacity = 50000;
constexpr int surfaceCapacity = 50000;
// The span list holds this many records for a frame of up to 480 lines (plus one for the end
// marker); a taller frame gets as many per line (SizeSpanList).
constexpr int designedSpanCapacity = 200000;
constexpr int scanLineRows = maxViewHeight;   // edge-table rows: one per line of the largest frame
constexpr int32_t spanEndMarker = -1;         // x of the record after the last span

extern Span* spans;            // spanCapacity + 1 records
extern int32_t spanCapacity;   // designedSpanCapacity unless SizeSpanList made it more
extern Span* spanEnd;          // the end marker after ScanEdges and the bars

// The span list's records for frames of up to height lines: as many per line as the designed
// list has for 480, allocated once (at start-up, before any frame) and never per frame; a
// smaller height keeps the list as it is. False, with the reason in why, when the height is
// beyond the edge tables' rows or the memory cannot be had; the list then stays as it was.
bool SizeSpanList(int height, char* why, int whySize);
// True when a width x height frame fits the tables as they are sized now; otherwise false with
// the reason in why (the frame would otherwise lose rows or spans).
bool FrameFitsTables(int width, int height, char* why, int whySize);

extern int32_t edgesInUse;      // edge records filled since ResetRasterAllocators
extern int32_t surfacesInUse;   // surface records filled, at most surfaceCapacity
// Polygons refused since start-up because the edge table could not take all their edges
// (a half-entered polygon would break the balance of its surface on every line).
extern int32_t edgeOverflowCount;
extern int32_t spanOverflowCount;   // spans that overwrote the last record of a full table
// The farthest, in pixels, that a polygon corner lay outside the pixel centres' range before the
// clamp, since it was last set to 0 (not-a-number counts as nothing): how close the side planes
// keep the clipped polygons to the frame's edges.
extern double cornerOutsideMost;

void ClearEdgeLists();
// Sets the edge and surface allocators back to their first records.
void ResetRasterAllocators();
void AddPolygonEdges(const ViewPlane& plane, const ScreenPolygon& polygon,
                     const MeshPolygon& corners);
void ScanEdges();
// Selects the plain path of the rasteriser, the reference the default path is tested against:
// each new edge inserted in x order at once, the active edges a linked list of the edge records
// themselves, stepped to the next line by a walk of their own, and a span's two edges found by
// searching that list. The default path sorts a line's new edges when they enter, keeps the
// active edges in a contiguous array of small records that the crossing walk steps and re-sorts
// as it goes, and remembers the edges it has crossed; both give the same spans.
extern bool plainRasterPath;
// The record for the next span at spanEnd, which moves past it; when the table is full, the
// last record again. The caller fills it and writes the end marker after its last span.
Span* NextSpan();
