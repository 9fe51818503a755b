// SPDX-License-Identifier: MIT
// The sorted-span rasteriser. Polygons enter as edges in per-scan-line lists and one Surface
// each; ScanEdges walks the lines, keeps the crossing edges sorted by x and the surfaces that
// cover the current pixel in a stack sorted by 1/z, and emits a span whenever the front
// surface changes. No depth is stored per pixel: visibility costs one test per edge crossing.
#include "render/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

// Edge and surface records, reused every frame from the first record on. The surface
// allocation stays on the last record once the table is full (later polygons overwrite it,
// which keeps every edge's surface valid); a polygon whose edges do not all fit is refused.
static Edge edges[edgeCapacity];
static Surface surfaces[surfaceCapacity];
int32_t edgesInUse = 0;
int32_t surfacesInUse = 0;
int32_t edgeOverflowCount = 0;
int32_t spanOverflowCount = 0;
double cornerOutsideMost = 0;

// The span list of the frame, ended by a record whose x is spanEndMarker. The extra record
// past spanCapacity is room for the marker of a full list. The designed list serves every
// frame of up to 480 lines; SizeSpanList replaces it once for a taller one. Zero-initialised,
// so that the program file does not carry it: the first marker is written at start-up (below).
static Span designedSpans[designedSpanCapacity + 1];
Span* spans = designedSpans;
int32_t spanCapacity = designedSpanCapacity;
Span* spanEnd = designedSpans;

bool plainRasterPath = false;

namespace {

// newEdges[y]: the edges whose first line is y, ended by maxEdge; in x order once the line is
// reached (see InsertNewEdge).
// removeEdges[y]: the edges whose last line is y, linked by nextRemove, ended by null.
Edge* newEdges[scanLineRows];
Edge* removeEdges[scanLineRows];

Edge maxEdge;    // x = the largest 32-bit value: ends every new-edge list
Edge edgeHead;   // the ends of the active edge list, left of and right of every pixel
Edge edgeTail;
Surface backgroundSurface;   // bottom of the surface stack; its next is the front surface

constexpr int32_t pixelRoundUp = 0xFFFF;       // to the first pixel at or right of an edge
constexpr double backgroundZInv = -999999.0;   // every polygon lies in front of it

int ScanLineCount()
{
    int lines = static_cast<int>(viewHeight);
    return lines < 0 ? 0 : (lines > scanLineRows ? scanLineRows : lines);
}

// Start-up: the empty span list and the empty per-line edge lists.
[[maybe_unused]] const bool edgeListsReady = [] {
    spans[0].x = spanEndMarker;
    maxEdge.x = INT32_MAX;
    for (int y = 0; y < scanLineRows; ++y) {
        newEdges[y] = &maxEdge;
        removeEdges[y] = nullptr;
    }
    return true;
}();

// Clamps a screen point to the pixel centres' range, -0.5 .. size - 0.5 (not-a-number to the
// low end), in place: later polygons sharing the point see the clamped value.
void NoteOutside(double distance)
{
    if (distance > cornerOutsideMost) cornerOutsideMost = distance;
}

void ClampPoint(ScreenPoint* point, double maxX, double maxY)
{
    if (!(point->x >= -0.5)) {
        NoteOutside(-0.5 - point->x);
        point->x = -0.5;
    } else if (point->x > maxX) {
        NoteOutside(point->x - maxX);
        point->x = maxX;
    }
    if (!(point->y >= -0.5)) {
        NoteOutside(-0.5 - point->y);
        point->y = -0.5;
    } else if (point->y > maxY) {
        NoteOutside(point->y - maxY);
        point->y = maxY;
    }
}

// Enters a new edge into the list of its first line so that the list ends up sorted by x
// with every edge before those of equal x that came earlier. The plain path inserts it in
// place; the default path pushes it on the front (newest first) and SortNewEdges orders the
// list, keeping that order among equal x, when the line is reached.
void InsertNewEdge(Edge* edge, int top)
{
    Edge** link = &newEdges[top];
    while (plainRasterPath && (*link)->x < edge->x) {
        link = &(*link)->next;
    }
    edge->next = *link;
    *link = edge;
}

// Scratch of SortNewEdges: one key per edge of the line, x (biased to unsigned) in the high
// half and the edge's place in the list in the low half, so that equal x keep their order.
uint64_t sortKeys[edgeCapacity];
Edge* sortEdges[edgeCapacity];

// Sorts a list ended by maxEdge by x, keeping the order of edges of equal x.
Edge* SortNewEdges(Edge* list)
{
    bool sorted = true;
    for (const Edge* e = list; sorted && e != &maxEdge && e->next != &maxEdge; e = e->next) {
        sorted = e->x <= e->next->x;
    }
    if (sorted) {
        return list;
    }
    int count = 0;
    for (Edge* e = list; e != &maxEdge && count < edgeCapacity; e = e->next) {
        sortEdges[count] = e;
        sortKeys[count] = (uint64_t{static_cast<uint32_t>(e->x) ^ 0x80000000u} << 32) |
                          static_cast<uint32_t>(count);
        ++count;
    }
    std::sort(sortKeys, sortKeys + count);
    Edge* head = &maxEdge;
    for (int i = count - 1; i >= 0; --i) {
        Edge* e = sortEdges[sortKeys[i] & 0xFFFFFFFFu];
        e->next = head;
        head = e;
    }
    return head;
}

double ZInv(const Surface* surface, double fx, double fy)
{
    return surface->zinv00 + surface->zinvStepX * fx + surface->zinvStepY * fy;
}

int32_t FirstPixel(int32_t x)
{
    return static_cast<int32_t>((static_cast<int64_t>(x) + pixelRoundUp) >> edgeFractionBits);
}

}   // namespace

bool FrameFitsTables(int width, int height, char* why, int whySize)
{
    const char* fault = nullptr;
    if (width < 1 || height < 1 || width > maxViewWidth || height > scanLineRows) {
        fault = "is outside the largest frame the renderer draws, 7680 x 4320";
    } else if (static_cast<int64_t>(spanCapacity) * designedViewHeight <
               static_cast<int64_t>(designedSpanCapacity) * height) {
        fault = "has more lines than the span list was sized for";
    }
    if (fault != nullptr && why != nullptr && whySize > 0)
        std::snprintf(why, static_cast<size_t>(whySize), "a %d x %d frame %s", width, height,
                      fault);
    return fault == nullptr;
}

bool SizeSpanList(int height, char* why, int whySize)
{
    if (height > scanLineRows) return FrameFitsTables(1, height, why, whySize);
    const int64_t wanted = static_cast<int64_t>(designedSpanCapacity) * height / designedViewHeight;
    if (wanted <= spanCapacity) return true;
    Span* list = new (std::nothrow) Span[static_cast<size_t>(wanted) + 1];
    if (list == nullptr) {
        if (why != nullptr && whySize > 0)
            std::snprintf(why, static_cast<size_t>(whySize),
                          "no memory for the span list of a frame of %d lines", height);
        return false;
    }
    if (spans != designedSpans) delete[] spans;
    list[0].x = spanEndMarker;
    spans = list;
    spanEnd = list;
    spanCapacity = static_cast<int32_t>(wanted);
    return true;
}

void ClearEdgeLists()
{
    int lines = ScanLineCount();
    for (int y = 0; y < lines; ++y) {
        newEdges[y] = &maxEdge;
        removeEdges[y] = nullptr;
    }
}

void ResetRasterAllocators()
{
    edgesInUse = 0;
    surfacesInUse = 0;
}

Span* NextSpan()
{
    if (spanEnd < spans + spanCapacity) {
        return spanEnd++;
    }
    ++spanOverflowCount;
    return &spans[spanCapacity - 1];
}

void AddPolygonEdges(const ViewPlane& plane, const ScreenPolygon& polygon,
                     const MeshPolygon& corners)
{
    int n = polygon.vertexCount;
    if (n < 0 || n > maxPolygonCorners) {
        return;
    }
    double maxX = viewWidth - 0.5;
    double maxY = ScanLineCount() - 0.5;
    int rowOf[maxPolygonCorners];   // first scan line at or below each corner
    for (int i = 0; i < n; ++i) {
        ClampPoint(polygon.points[i], maxX, maxY);
        rowOf[i] = static_cast<int>(std::ceil(polygon.points[i]->y));
    }
    int needed = 0;
    for (int i = 0; i < n; ++i) {
        needed += rowOf[i] != rowOf[i + 1 < n ? i + 1 : 0];
    }
    if (edgesInUse + needed > edgeCapacity) {
        ++edgeOverflowCount;
        return;
    }

    Surface* surface =
        &surfaces[surfacesInUse < surfaceCapacity ? surfacesInUse : surfaceCapacity - 1];
    for (int i = 0; i < n; ++i) {
        int next = i + 1 < n ? i + 1 : 0;
        int top = rowOf[i];
        int bottom = rowOf[next];
        if (bottom == top) {
            continue;   // crosses no scan line
        }
        double xi = polygon.points[i]->x, yi = polygon.points[i]->y;
        double xn = polygon.points[next]->x, yn = polygon.points[next]->y;
        double ui = corners.texCoords[i][0], vi = corners.texCoords[i][1];
        double un = corners.texCoords[next][0], vn = corners.texCoords[next][1];
        Edge* edge = &edges[edgesInUse++];
        double slope, x;
        if (bottom < top) {
            // Runs upward: the polygon begins here as a line is walked left to right.
            std::swap(top, bottom);
            slope = (xi - xn) / (yi - yn);
            edge->uStep = std::trunc(ui - un) / (yi - yn);
            edge->vStep = std::trunc(vi - vn) / (yi - yn);
            edge->u = un;
            edge->v = vn;
            x = xn + (top - yn) * slope;
            edge->leading = 1;
        } else {
            slope = (xn - xi) / (yn - yi);
            edge->uStep = std::trunc(un - ui) / (yn - yi);
            edge->vStep = std::trunc(vn - vi) / (yn - yi);
            edge->u = ui;
            edge->v = vi;
            x = xi + (top - yi) * slope;
            edge->leading = 0;
        }
        edge->x = TruncToInt32(x * edgeOne);
        edge->xStep = TruncToInt32(slope * edgeOne);
        edge->topY = top;
        edge->lastY = bottom - 1;
        edge->surface = surface;
        InsertNewEdge(edge, top);
        edge->nextRemove = removeEdges[bottom - 1];
        removeEdges[bottom - 1] = edge;
    }

    // 1/z on the screen of the plane Dot(normal, q) = distance under the projection.
    double d = 1 / plane.distance;
    surface->state = 0;
    surface->walkLine = -1;
    surface->material = currentMaterial;
    surface->zinvStepX = plane.normal.x * d * projScaleInv * (fieldOfView / 2);
    surface->zinvStepY = -plane.normal.y * d * projScaleInv * (fieldOfView / 2);
    surface->zinv00 = plane.normal.z * d - xCenter * surface->zinvStepX -
                      yCenter * surface->zinvStepY;
    if (surfacesInUse < surfaceCapacity) {
        ++surfacesInUse;
    }
}

// An active edge of the default path: what the walk of a line reads, in a contiguous array
// kept in x order. The entered record stays where it is and is read only for a textured
// span's coordinates.
struct ActiveEdge {
    int32_t x;   // 16.16 screen x on the line being walked
    int32_t xStep;
    int32_t lastY;   // the edge leaves the array after this line
    int32_t leading;
    Surface* surface;
    const Edge* entered;
};

namespace {

// 1 / (w + 1) for the span widths w of the view, computed once: the same values as the
// division, without its latency in every span.
constexpr int reciprocalCount = 2048;
const struct Reciprocals {
    double of[reciprocalCount];
    Reciprocals()
    {
        for (int w = 0; w < reciprocalCount; ++w) {
            of[w] = 1.0 / static_cast<double>(w + 1);
        }
    }
} widthReciprocals;

double ReciprocalOfWidth(int64_t w)
{
    return w >= 0 && w < reciprocalCount ? widthReciprocals.of[w]
                                         : 1.0 / static_cast<double>(w + 1);
}

// The active edges of the default path, in x order; activeTail closes every line, right of
// every pixel.
ActiveEdge activeEdges[edgeCapacity];
ActiveEdge activeTail;
const ActiveEdge* walkEnd;   // past the last active edge of the line being walked

// One of a span's two edges on its line: its x there and the record it was entered as (null
// when there is none).
struct SpanEdge {
    int32_t x;
    const Edge* entered;
};

double TexU(const Edge* edge, int y) { return edge->u + (y - edge->topY) * edge->uStep; }

double TexV(const Edge* edge, int y) { return edge->v + (y - edge->topY) * edge->vStep; }

// The two edges of a span of surface on line y: left, the nearest leading edge of the surface
// before current in the active list; right, current itself when it closes the surface, else
// the nearest trailing edge of the surface after left. None where there is none.
void FindSpanEdges(const Surface* surface, const Edge* current, bool closing, int, SpanEdge* left,
                   SpanEdge* right)
{
    *left = {0, nullptr};
    *right = closing ? SpanEdge{current->x, current} : SpanEdge{0, nullptr};
    const Edge* leading = nullptr;
    for (const Edge* e = current->prev; e != nullptr; e = e->prev) {
        if (e->surface == surface && e->leading) {
            leading = e;
            *left = {e->x, e};
            break;
        }
    }
    if (closing || leading == nullptr) {
        return;
    }
    for (const Edge* e = leading->next; e != nullptr; e = e->next) {
        if (e->surface == surface && !e->leading) {
            *right = {e->x, e};
            break;
        }
    }
}

// The same edges from what the walk has crossed: the walk visits the array in order, so the
// last leading edge crossed is the nearest before current, and a trailing edge crossed since
// is the nearest after it; otherwise that one still lies ahead of current, not yet stepped.
// (The line's closing edge belongs to the background, which has no texture.)
void FindSpanEdges(const Surface* surface, const ActiveEdge* current, bool closing, int y,
                   SpanEdge* left, SpanEdge* right)
{
    const bool walked = surface->walkLine == y;
    *left = walked ? SpanEdge{surface->walkLeadingX, surface->walkLeading} : SpanEdge{0, nullptr};
    *right = closing ? SpanEdge{current->x, current->entered} : SpanEdge{0, nullptr};
    if (closing || left->entered == nullptr) {
        return;
    }
    *right = {surface->walkTrailingX, surface->walkTrailing};
    for (const ActiveEdge* e = current + 1; right->entered == nullptr && e < walkEnd; ++e) {
        if (e->surface == surface && !e->leading) {
            *right = {e->x, e->entered};
        }
    }
}

// A span's texture values: at its first pixel, and their steps per pixel.
struct SpanTexture {
    int32_t u, v, uStep, vStep;
};

// The texture values of a span of surface from x0 on line y, from its two edges on this line;
// the mapping is affine along the span.
template <typename EdgeRecord>
SpanTexture TextureOfSpan(const Surface* surface, int32_t x0, const EdgeRecord* current,
                          bool closing, int y)
{
    SpanEdge left, right;
    FindSpanEdges(surface, current, closing, y, &left, &right);
    if (left.entered == nullptr || right.entered == nullptr) {
        // Edges of one polygon reached the list out of order: the coordinates of the edge
        // that was found, without steps. Nothing in the walk depends on them.
        const Edge* found = left.entered != nullptr ? left.entered : right.entered;
        return {found ? TruncToInt32(TexU(found, y) * texelScale) : 0,
                found ? TruncToInt32(TexV(found, y) * texelScale) : 0, 0, 0};
    }
    double uL = TexU(left.entered, y), vL = TexV(left.entered, y);
    double uR = TexU(right.entered, y), vR = TexV(right.entered, y);
    int64_t w = (static_cast<int64_t>(right.x) - left.x) >> edgeFractionBits;
    double k = ReciprocalOfWidth(w);
    double a = (x0 - ((left.x >> edgeFractionBits) + 1)) * k;
    return {TruncToInt32((a * (uR - uL) + uL) * texelScale),
            TruncToInt32((a * (vR - vL) + vL) * texelScale),
            TruncToInt32((uR - uL) * k * texelScale), TruncToInt32((vR - vL) * k * texelScale)};
}

// Appends the span of surface on line y from x0 (where the surface became visible), count
// pixels, written whole at once.
template <typename EdgeRecord>
[[gnu::noinline]] void EmitSpan(const Surface* surface, int y, int32_t x0, int32_t count,
                                const EdgeRecord* current, bool closing)
{
    const int32_t material = surface->material;
    // The background and flat colours have nothing to step through.
    const SpanTexture texture = material <= 0 ? SpanTexture{0, 0, 0, 0}
                                              : TextureOfSpan(surface, x0, current, closing, y);
    *NextSpan() = {x0, y, count, material, texture.u, texture.v, texture.uStep, texture.vStep};
}

// What the walk of the default path notes in a surface as it crosses its edges; the plain
// path searches its list instead.
void NoteLeading(Surface*, const Edge*, int) {}

void NoteLeading(Surface* surface, const ActiveEdge* edge, int y)
{
    surface->walkLeading = edge->entered;
    surface->walkLeadingX = edge->x;
    surface->walkTrailing = nullptr;
    surface->walkLine = y;
}

void NoteTrailing(Surface*, const Edge*, int) {}

void NoteTrailing(Surface* surface, const ActiveEdge* edge, int y)
{
    if (surface->walkLine == y && surface->walkTrailing == nullptr) {
        surface->walkTrailing = edge->entered;
        surface->walkTrailingX = edge->x;
    }
}

// The front of the surface stack, held by the walk of a line: the surface seen at the walk's
// x and where it became visible. The stack's links say the same (the front is the
// background's next); the walk keeps its own copy so that a crossing does not wait on the
// stores of the one before it, and a surface's start matters only while it is in front.
struct StackFront {
    Surface* surface;
    int32_t start;
};

// Each line starts with the background alone in the surface stack, covering the whole line.
StackFront StartLine()
{
    backgroundSurface.next = backgroundSurface.prev = &backgroundSurface;
    backgroundSurface.state = 1;
    return {&backgroundSurface, 0};
}

// The two crossings are the walk's own work: written into it, they keep the walk's values in
// registers; a span is rarer and stays a call.
template <typename EdgeRecord>
[[gnu::always_inline]] inline void CrossLeadingEdge(const EdgeRecord* edge, int y, double fy,
                                                    StackFront& top)
{
    Surface* surface = edge->surface;
    NoteLeading(surface, edge, y);
    if (++surface->state != 1) {
        return;
    }
    double fx = edge->x / edgeOne;
    double z1 = ZInv(surface, fx, fy);
    Surface* front = top.surface;
    if (front == &backgroundSurface || z1 >= ZInv(front, fx, fy)) {
        // In front (ties go to the surface that arrives): the old front ends here.
        int32_t px = FirstPixel(edge->x);
        if (px - top.start > 0) {
            EmitSpan(front, y, top.start, px - top.start, edge, false);
        }
        // Linked in between the background and the old front.
        surface->next = front;
        surface->prev = &backgroundSurface;
        backgroundSurface.next = surface;
        front->prev = surface;
        top = {surface, px};
        return;
    }
    // Hidden: slot it in by depth between ahead and behind; the background ends the search.
    Surface* ahead = front;
    Surface* behind = front->next;
    while (behind != &backgroundSurface && !(z1 >= ZInv(behind, fx, fy))) {
        ahead = behind;
        behind = behind->next;
    }
    surface->next = behind;
    surface->prev = ahead;
    ahead->next = surface;
    behind->prev = surface;
}

template <typename EdgeRecord>
[[gnu::always_inline]] inline void CrossTrailingEdge(const EdgeRecord* edge, int y, StackFront& top)
{
    Surface* surface = edge->surface;
    if (--surface->state == 0) {
        if (top.surface == surface) {   // the background when alone
            int32_t px = FirstPixel(edge->x);
            if (px - top.start > 0) {
                EmitSpan(surface, y, top.start, px - top.start, edge, true);
            }
            // The surface behind is the front now and resumes here.
            Surface* behind = surface->next;
            backgroundSurface.next = behind;
            behind->prev = &backgroundSurface;
            top = {behind, px};
        } else {
            surface->prev->next = surface->next;
            surface->next->prev = surface->prev;
        }
    }
    NoteTrailing(surface, edge, y);
}

template <typename EdgeRecord>
[[gnu::always_inline]] inline void CrossEdge(const EdgeRecord* edge, int y, double fy,
                                             StackFront& top)
{
    if (edge->leading) {
        CrossLeadingEdge(edge, y, fy, top);
    } else {
        CrossTrailingEdge(edge, y, top);
    }
}

int32_t Stepped(int32_t x, int32_t step)
{
    return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(step));
}

// ---- The plain path: the linked list of the edge records ------------------------------------

// Links the line's new edges (in x order) into the active list, each before the active edges
// of equal x.
void MergeNewEdges(int y)
{
    Edge* p = &edgeHead;
    for (Edge* edge = newEdges[y]; edge != &maxEdge;) {
        Edge* following = edge->next;
        while (p->next != &edgeTail && edge->x > p->next->x) {
            p = p->next;
        }
        edge->next = p->next;
        edge->prev = p;
        p->next->prev = edge;
        p->next = edge;
        p = edge;
        edge = following;
    }
}

void RemoveEdges(int y)
{
    for (Edge* edge = removeEdges[y]; edge != nullptr; edge = edge->nextRemove) {
        edge->prev->next = edge->next;
        edge->next->prev = edge->prev;
    }
}

// Steps every edge to the next line and restores the order by moving an edge that passed
// its neighbour toward the head; edges move little, so this stays cheap.
void AdvanceEdges()
{
    for (Edge* edge = edgeHead.next; edge != &edgeTail;) {
        Edge* following = edge->next;
        edge->x = Stepped(edge->x, edge->xStep);
        while (edge->prev != &edgeHead && edge->x < edge->prev->x) {
            Edge* passed = edge->prev;
            passed->next = edge->next;
            edge->next->prev = passed;
            edge->prev = passed->prev;
            edge->next = passed;
            passed->prev->next = edge;
            passed->prev = edge;
        }
        edge = following;
    }
}

void ScanLinkedEdges(int lines)
{
    edgeHead = {};
    edgeHead.x = -pixelRoundUp;
    edgeHead.leading = 1;
    edgeHead.surface = &backgroundSurface;
    edgeHead.next = &edgeTail;
    edgeTail = {};
    edgeTail.x = TruncToInt32(viewWidth * edgeOne);
    edgeTail.leading = 0;
    edgeTail.surface = &backgroundSurface;
    edgeTail.prev = &edgeHead;
    for (int y = 0; y < lines; ++y) {
        double fy = y;
        MergeNewEdges(y);
        StackFront top = StartLine();
        for (Edge* edge = edgeHead.next;; edge = edge->next) {
            CrossEdge(edge, y, fy, top);
            if (edge == &edgeTail) {
                break;
            }
        }
        RemoveEdges(y);
        AdvanceEdges();
    }
}

// ---- The default path: the active edges in an array -----------------------------------------

ActiveEdge Activate(const Edge* edge)
{
    return {edge->x, edge->xStep, edge->lastY, edge->leading, edge->surface, edge};
}

// Merges the line's new edges into the count active edges, each new edge before the active
// edges of equal x and the new edges in the order of their sorted list, as the plain path links
// them: from the back, so that the array is merged in place. Returns the new count.
int MergeNewActiveEdges(ActiveEdge* active, int count, int y)
{
    int added = 0;
    for (Edge* edge = SortNewEdges(newEdges[y]); edge != &maxEdge && count + added < edgeCapacity;
         edge = edge->next) {
        sortEdges[added++] = edge;   // SortNewEdges is done with its scratch
    }
    const int total = count + added;
    int kept = count;
    for (int write = total; added > 0;) {
        const Edge* edge = sortEdges[added - 1];
        if (kept > 0 && active[kept - 1].x >= edge->x) {
            active[--write] = active[--kept];
        } else {
            active[--write] = Activate(edge);
            --added;
        }
    }
    return total;
}

// Moves the edge at place, which has just been written there behind the ones before it and has
// a smaller x than the one before it, to its place in x order among them: in front of every
// edge of larger x it has passed, behind those of equal x.
void SettleStepped(ActiveEdge* active, int place)
{
    const ActiveEdge moving = active[place];
    do {
        active[place] = active[place - 1];
        --place;
    } while (place > 0 && moving.x < active[place - 1].x);
    active[place] = moving;
}

// One walk per line crosses the active edges in x order and meanwhile steps each edge that
// stays to the next line, in place: it goes in behind the ones kept before it (the same slot
// until an edge has left on this line), moved toward the front past those it has passed. The
// walk writes only slots it has crossed; what a span needs of a crossed edge, the surface noted.
void ScanActiveEdges(int lines)
{
    activeTail = {TruncToInt32(viewWidth * edgeOne), 0, -1, 0, &backgroundSurface, &edgeTail};
    edgeTail = {};
    ActiveEdge* const active = activeEdges;
    int count = 0;
    for (int y = 0; y < lines; ++y) {
        double fy = y;
        count = MergeNewActiveEdges(active, count, y);
        walkEnd = active + count;
        StackFront top = StartLine();
        int kept = 0;
        int32_t lastX = INT32_MIN;   // the largest x kept so far, on the next line
        for (int i = 0; i < count; ++i) {
            ActiveEdge* edge = &active[i];
            CrossEdge(edge, y, fy, top);
            if (edge->lastY == y) {
                continue;
            }
            const int32_t stepped = Stepped(edge->x, edge->xStep);
            if (kept != i) {
                active[kept] = *edge;
            }
            active[kept].x = stepped;
            if (stepped < lastX) {
                SettleStepped(active, kept);   // the last kept edge stays the last
            } else {
                lastX = stepped;
            }
            ++kept;
        }
        CrossEdge(&activeTail, y, fy, top);
        count = kept;
    }
}

}   // namespace

void ScanEdges()
{
    backgroundSurface = {};
    backgroundSurface.zinv00 = backgroundZInv;
    backgroundSurface.walkLine = -1;
    spanEnd = spans;
    if (plainRasterPath) {
        ScanLinkedEdges(ScanLineCount());
    } else {
        ScanActiveEdges(ScanLineCount());
    }
    spanEnd->x = spanEndMarker;
}
