// The scan-line rasteriser: polygons enter as edges per scan line and one Surface each (1/z as
// a plane on the screen); ScanEdges walks the lines keeping surfaces sorted by depth and emits
// one span per visible run. Every pixel of the view is covered by exactly one span per frame.
#pragma once

#include <cstdint>

#include "content/Mesh.h"
#include "render/Pipeline.h"

struct Surface;

struct Edge {
    int32_t x;          // 16.16 screen x on the current scan line
    int32_t xStep;      // 16.16 change of x per scan line
    int32_t leading;    // 1 where the polygon begins (left to right), 0 where it ends
    Surface* surface;
    Edge* next;
    Edge* prev;
    Edge* nextRemove;
    int32_t topY;
    double u, v;        // texture coordinates at the top corner
    double uStep, vStep;
};

struct Surface {
    Surface* next;      // toward the back of the stack
    Surface* prev;      // toward the front
    int32_t material;   // 0 only for the background
    int32_t visibleStart;
    double zinv00, zinvStepX, zinvStepY;   // 1/z = zinv00 + zinvStepX sx + zinvStepY sy
    int32_t state;      // leading minus trailing edges crossed on this line; 1 = in the stack
};

struct Span {
    int32_t x, y, count, material;
    int32_t u, v;            // texture coordinates at the first pixel, scaled by 65535
    int32_t uStep, vStep;    // per pixel, scaled by 65535
};

constexpr int edgeCapacity = 50000;
constexpr int surfaceCapacity = 50000;
constexpr int spanCapacity = 200000;   // plus one record for the end marker
constexpr int scanLineRows = 2048;
constexpr int32_t spanEndMarker = -1;  // x of the record after the last span

extern Span spans[spanCapacity + 1];
extern Span* spanEnd;                  // the end marker after ScanEdges and the bars

void ClearEdgeLists();
// Sets the edge and surface allocators back to their first records.
void ResetRasterAllocators();
void AddPolygonEdges(const ViewPlane& plane, const ScreenPolygon& polygon,
                     const MeshPolygon& corners);
void ScanEdges();
