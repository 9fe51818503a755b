// SPDX-License-Identifier: MIT
// The span drawers: the last stage of both 3D screens. They write the span list, one palette
// index per pixel, into the back buffer between the platform's begin and end of direct access.
#include "render/Spans.h"

#include <cmath>
#include <cstring>

#include "platform/Platform.h"
#include "render/Rasteriser.h"
#include "render/ViewConstants.h"

const uint8_t* backgroundPixels = nullptr;
int32_t backgroundRowBytes = 0;
int32_t backgroundWidth = 640, backgroundHeight = 480;
const uint8_t* textureSlots[textureSlotCount] = {};

namespace {

constexpr int textureSize = 64;   // texels per tile row, rows per tile
constexpr int textureLast = textureSize - 1;
constexpr int textureMaterialSlots = 8;   // material m > 0 draws textureSlots[m mod 8]
constexpr int64_t texelLimit = int64_t{textureSize} << edgeFractionBits;   // first U past a row
constexpr int barRows = 10;

// The part of a span that lies on the surface: first pixel, pixels skipped at the start (a
// span left of column 0) and pixel count. False when nothing of it is on the surface.
struct Run {
    uint8_t* dest;
    int32_t skip;
    int32_t count;
};

bool CanDraw(const DrawingSurface* surface)
{
    return surface != nullptr && surface->bitsPerPixel == 8 && surface->pixels != nullptr &&
           surface->rowBytes > 0;
}

// The part of span on a surface whose rows hold width pixels (the smaller of its width and
// row length) and which has height rows.
bool ClipSpan(const DrawingSurface* surface, int32_t width, const Span& span, Run* run)
{
    if (span.y < 0 || span.y >= surface->height || span.count <= 0) {
        return false;
    }
    int64_t x = span.x;
    int64_t skip = x < 0 ? -x : 0;
    x += skip;
    int64_t count = span.count - skip;
    if (x + count > width) {
        count = width - x;
    }
    if (count <= 0) {
        return false;
    }
    run->dest = surface->pixels + static_cast<int64_t>(span.y) * surface->rowBytes + x;
    run->skip = static_cast<int32_t>(skip);
    run->count = static_cast<int32_t>(count);
    return true;
}

int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// The span drawers' code starts on a cache line of its own. Where the linker happened to place
// it moved the textured loop's speed by several percent from one build to the next (a drawer
// beginning 16 bytes past a 64-byte boundary drew the benchmark's floor 7 % slower), so that
// builds compared by their frame's cost against the floor measured the layout as well.
#define VELMORA_DRAWER_ALIGNED __attribute__((aligned(64)))

// The loops of a textured span (see DrawTexturedSpan), inlined into the list drawer: most
// spans are short, so what a span costs besides its pixels counts.
inline void TexturedLoop(uint8_t* dest, int count, const uint8_t* texture, int32_t u, int32_t v,
                         int32_t uStep, int32_t vStep)
{
    // The coordinates are linear along the span: when both ends lie inside the tile, every
    // pixel does, and the loop needs no clamping.
    int64_t lastU = u + int64_t{count - 1} * uStep;
    int64_t lastV = v + int64_t{count - 1} * vStep;
    bool inside = u >= 0 && u < texelLimit && lastU >= 0 && lastU < texelLimit && v >= 0 &&
                  v < texelLimit && lastV >= 0 && lastV < texelLimit;
    if (!inside) {
        DrawTexturedSpanReference(dest, count, texture, u, v, uStep, vStep);
        return;
    }
    uint32_t wrappedU = static_cast<uint32_t>(u), wrappedV = static_cast<uint32_t>(v);
    for (int i = 0; i < count; ++i) {
        dest[i] = texture[((wrappedV >> edgeFractionBits) * textureSize) +
                          (wrappedU >> edgeFractionBits)];
        wrappedU += static_cast<uint32_t>(uStep);
        wrappedV += static_cast<uint32_t>(vStep);
    }
}

[[gnu::always_inline]] inline void DrawTextured(const Span& span, const Run& run)
{
    const uint8_t* texture = textureSlots[span.material % textureMaterialSlots];
    if (texture == nullptr) {
        return;
    }
    int32_t u = span.u, v = span.v;
    if (run.skip != 0) {
        u = Wrap(span.u + int64_t{run.skip} * span.uStep);
        v = Wrap(span.v + int64_t{run.skip} * span.vStep);
    }
    TexturedLoop(run.dest, run.count, texture, u, v, span.uStep, span.vStep);
}

// Draws the list; background and negative materials as the screen's drawer wants them.
template <typename FlatSpan>
VELMORA_DRAWER_ALIGNED void DrawSpanList(DrawingSurface* surface, FlatSpan drawFlat)
{
    if (!CanDraw(surface)) {
        return;
    }
    const int32_t width = surface->width < surface->rowBytes ? surface->width : surface->rowBytes;
    // Read once: the pixels written below may alias anything, so the compiler would fetch these
    // again for every span.
    const Span* const list = spans;
    const Span* const last = spans + spanCapacity;
    uint8_t* const pixels = surface->pixels;
    const int64_t rowBytes = surface->rowBytes;
    const int32_t height = surface->height;
    for (const Span* next = list; next <= last && next->x != spanEndMarker; ++next) {
        const Span& span = *next;
        Run run;
        if (span.y >= 0 && span.y < height && span.x >= 0 && span.count > 0 &&
            span.count <= width - span.x) {
            // Wholly on the surface, as every span of the view is.
            run = {pixels + span.y * rowBytes + span.x, 0, span.count};
        } else if (!ClipSpan(surface, width, span, &run)) {
            continue;
        }
        if (span.material > 0) {
            DrawTextured(span, run);
        } else {
            drawFlat(span, run);
        }
    }
}

}   // namespace

void DrawTexturedSpanReference(uint8_t* dest, int count, const uint8_t* texture, int32_t u,
                               int32_t v, int32_t uStep, int32_t vStep)
{
    uint32_t wrappedU = static_cast<uint32_t>(u), wrappedV = static_cast<uint32_t>(v);
    for (int i = 0; i < count; ++i) {
        // Texel column and row: the upper 16 bits, held inside the tile.
        int32_t column = static_cast<int32_t>(wrappedU) >> edgeFractionBits;
        int32_t row = static_cast<int32_t>(wrappedV) >> edgeFractionBits;
        column = column < 0 ? 0 : (column > textureLast ? textureLast : column);
        row = row < 0 ? 0 : (row > textureLast ? textureLast : row);
        dest[i] = texture[row * textureSize + column];
        wrappedU += static_cast<uint32_t>(uStep);
        wrappedV += static_cast<uint32_t>(vStep);
    }
}

VELMORA_DRAWER_ALIGNED void DrawTexturedSpan(uint8_t* dest, int count, const uint8_t* texture,
                                             int32_t u, int32_t v, int32_t uStep, int32_t vStep)
{
    if (count > 0) {
        TexturedLoop(dest, count, texture, u, v, uStep, vStep);
    }
}

VELMORA_DRAWER_ALIGNED void DrawSpansRace(DrawingSurface* surface)
{
    DrawSpanList(surface, [](const Span& span, const Run& run) {
        // Flat colours: the sky for the background, palette index -material otherwise.
        int colour = span.material == 0 ? skyColour : static_cast<int>(0u - span.material);
        std::memset(run.dest, static_cast<uint8_t>(colour), run.count);
    });
}

namespace {

// The selection picture on a frame of another size: scaled by the frame's height / 480 with its
// aspect kept (nearest pixels), centred, each side showing its row's edge pixel. Frame column x
// shows picture column pictureColumn[x], frame line y picture row pictureRow[y]; both are
// built when the frame's size changes, never per frame.
int32_t pictureColumn[maxViewWidth];
int32_t pictureRow[maxViewHeight];
int32_t mappedWidth = 0, mappedHeight = 0, mappedPictureWidth = 0, mappedPictureHeight = 0;

int32_t HeldIn(int64_t value, int32_t count)
{
    return static_cast<int32_t>(value < 0 ? 0 : (value >= count ? count - 1 : value));
}

void MapPicture(int32_t width, int32_t height)
{
    if (width == mappedWidth && height == mappedHeight && backgroundWidth == mappedPictureWidth &&
        backgroundHeight == mappedPictureHeight) {
        return;
    }
    const ViewLayout layout = LayoutOfView();
    for (int32_t x = 0; x < width && x < maxViewWidth; ++x) {
        const double designed = std::floor((x - layout.left + 0.5) / layout.scale);
        pictureColumn[x] = HeldIn(static_cast<int64_t>(designed), backgroundWidth);
    }
    for (int32_t y = 0; y < height && y < maxViewHeight; ++y) {
        const double designed = std::floor((y + 0.5) / layout.scale);
        pictureRow[y] = HeldIn(static_cast<int64_t>(designed), backgroundHeight);
    }
    mappedWidth = width;
    mappedHeight = height;
    mappedPictureWidth = backgroundWidth;
    mappedPictureHeight = backgroundHeight;
}

}   // namespace

void DrawSpansPreview(DrawingSurface* surface)
{
    // At the designed size the picture is read in place, row for row; at any other the frame's
    // pixels are mapped onto it. Either way nothing past its rows or columns is read.
    const bool inPlace = designedView && backgroundWidth >= designedViewWidth &&
                         backgroundHeight >= designedViewHeight;
    if (!inPlace && CanDraw(surface)) MapPicture(surface->width, surface->height);
    DrawSpanList(surface, [inPlace](const Span& span, const Run& run) {
        if (span.material < 0) {
            std::memset(run.dest, static_cast<uint8_t>(span.material & 0xFF), run.count);
            return;
        }
        if (backgroundPixels == nullptr || backgroundRowBytes <= 0 || backgroundWidth <= 0 ||
            backgroundHeight <= 0) {
            return;
        }
        int64_t column = int64_t{span.x} + run.skip;
        int64_t count = run.count;
        if (!inPlace) {
            if (span.y >= mappedHeight || column + count > mappedWidth) return;
            const uint8_t* row = backgroundPixels +
                                 int64_t{pictureRow[span.y]} * backgroundRowBytes;
            for (int64_t i = 0; i < count; ++i) run.dest[i] = row[pictureColumn[column + i]];
            return;
        }
        // The background shows the selection picture, read in place from its own rows.
        if (column + count > backgroundRowBytes) {
            count = backgroundRowBytes - column;
        }
        if (count > 0) {
            std::memcpy(run.dest, backgroundPixels + int64_t{span.y} * backgroundRowBytes + column,
                        static_cast<size_t>(count));
        }
    });
}

void AddBarSpans(int top, int left, double length, int fillColour, int restColour, double fullScale,
                 double value)
{
    AddBarSpansRows(top, left, length, barRows, fillColour, restColour, fullScale, value);
}

void AddBarSpansRows(int top, int left, double length, int rows, int fillColour, int restColour,
                     double fullScale, double value)
{
    int32_t filled = value < 0 ? 0 : TruncToInt32(value / fullScale * length);
    int32_t rest = TruncToInt32(length - filled);
    if (filled > 0) {
        for (int r = 0; r < rows; ++r) {
            *NextSpan() = {left, top + r, filled, -fillColour, 0, 0, 0, 0};
        }
    }
    if (rest > 0) {
        int32_t restLeft = TruncToInt32(static_cast<double>(left) + filled);
        for (int r = 0; r < rows; ++r) {
            *NextSpan() = {restLeft, top + r, rest, -restColour, 0, 0, 0, 0};
        }
    }
    spanEnd->x = spanEndMarker;
}
