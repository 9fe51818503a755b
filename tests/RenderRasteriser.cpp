// SPDX-License-Identifier: MIT
// The sorted-span rasteriser: spans per line, depth order, pixel starts, clamping, the
// coverage invariant over random scenes, and full tables.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RenderFixture.h"

namespace {

// Each test starts from the identity view and a freshly begun raster frame. A test that draws
// several scenes must call BeginRasterFrame again before each further one. The overflow counters
// are compared with a value read beforehand, not with zero.
class Rasteriser : public ::testing::Test {
protected:
    void SetUp() override
    {
        IdentityView();
        BeginRasterFrame();
    }
};

// One run of pixels as a start column and a width, not an end column: {100, 200, -1} stands for
// columns 100 to 299.
struct ExpectedSpan {
    int x, count, material;
};

// Compares one line's spans, left to right, with the full expected list. The size check must come
// first because the loop indexes line by the expected spans. When it fails, ASSERT leaves only
// this helper, and the calling test goes on.
void ExpectLine(int y, std::initializer_list<ExpectedSpan> expected)
{
    std::vector<Span> line = SpansOnLine(y);
    ASSERT_EQ(line.size(), expected.size()) << "line " << y;
    int i = 0;
    for (const ExpectedSpan& want : expected) {
        EXPECT_EQ(line[i].x, want.x) << "line " << y << " span " << i;
        EXPECT_EQ(line[i].count, want.count) << "line " << y << " span " << i;
        EXPECT_EQ(line[i].material, want.material) << "line " << y << " span " << i;
        ++i;
    }
}

TEST_F(Rasteriser, EmptySceneGivesOneBackgroundSpanPerLine)
{
    ScanEdges();
    std::vector<Span> list = SpanList();
    ASSERT_EQ(list.size(), static_cast<size_t>(viewH));
    for (int y = 0; y < viewH; ++y) {
        EXPECT_EQ(list[y].y, y);
        EXPECT_EQ(list[y].x, 0);
        EXPECT_EQ(list[y].count, viewW);
        EXPECT_EQ(list[y].material, 0);
    }
    // The end marker occupies the record after the last span, so the list needs one record more
    // than it has spans.
    EXPECT_EQ(spanEnd, spans + viewH);
    EXPECT_EQ(spanEnd->x, spanEndMarker);
}

TEST_F(Rasteriser, PolygonInFrontOfTheBackgroundSplitsItsLinesInThree)
{
    ScreenShape square = Rectangle(100, 10, 200, 20);
    square.Enter(10, 7);
    ScanEdges();
    ExpectLine(9, {{0, 640, 0}});
    for (int y : {10, 15, 19}) {
        ExpectLine(y, {{0, 100, 0}, {100, 100, 7}, {200, 440, 0}});
    }
    ExpectLine(20, {{0, 640, 0}});
    EXPECT_TRUE(CoversEveryPixelOnce());
}

TEST_F(Rasteriser, EdgePixelStartsAtTheFirstColumnAtOrRightOfTheEdge)
{
    // The first pixel is the left edge rounded up: 100.25 gives 101, 99.9999 gives 100, and -0.5
    // gives column 0.
    struct Case {
        double left;
        int firstPixel;
    } cases[] = {{100.0, 100}, {100.25, 101}, {99.9999, 100}, {-0.5, 0}};
    for (const Case& c : cases) {
        BeginRasterFrame();
        ScreenShape square = Rectangle(c.left, 10, 300, 20);
        square.Enter(10, -5);
        ScanEdges();
        std::vector<Span> line = SpansOnLine(12);
        ASSERT_GE(line.size(), 2u) << c.left;
        // A polygon starting in column 0 leaves no background to its left, so its span is the
        // line's first; otherwise it is the second.
        const Span& polygonSpan = line[c.firstPixel == 0 ? 0 : 1];
        EXPECT_EQ(polygonSpan.x, c.firstPixel) << "left edge at " << c.left;
        EXPECT_EQ(polygonSpan.material, -5);
    }
}

TEST_F(Rasteriser, NearerSurfaceHidesFartherOneWhateverTheOrderOfEntry)
{
    ScreenShape far = Rectangle(100, 10, 300, 20);
    ScreenShape near = Rectangle(200, 10, 250, 20);
    // Both orders of entry must give the same line. The far surface shows in two spans, 100 to 199
    // and 250 to 299, because it has to resume where the near one ends.
    for (bool nearFirst : {false, true}) {
        BeginRasterFrame();
        if (nearFirst) {
            near.Enter(5, -2);
        }
        far.Enter(10, -1);
        if (!nearFirst) {
            near.Enter(5, -2);
        }
        ScanEdges();
        ExpectLine(15, {{0, 100, 0}, {100, 100, -1}, {200, 50, -2}, {250, 50, -1}, {300, 340, 0}});
        EXPECT_TRUE(CoversEveryPixelOnce());
    }
}

TEST_F(Rasteriser, EqualDepthGoesToTheSurfaceWhoseLeadingEdgeComesLater)
{
    ScreenShape first = Rectangle(100, 10, 300, 20);
    ScreenShape second = Rectangle(200, 10, 400, 20);
    first.Enter(10, -1);
    second.Enter(10, -2);
    ScanEdges();
    // Both surfaces cover columns 200 to 299 at depth 10. The second starts at 200, after the
    // first at 100, so it takes over there and the first does not come back.
    ExpectLine(15, {{0, 100, 0}, {100, 100, -1}, {200, 200, -2}, {400, 240, 0}});
    // A farther second surface stays hidden until the nearer one ends.
    BeginRasterFrame();
    first.Enter(10, -1);
    second.Enter(10.5, -2);
    ScanEdges();
    ExpectLine(15, {{0, 100, 0}, {100, 200, -1}, {300, 100, -2}, {400, 240, 0}});
}

TEST_F(Rasteriser, ScreenPointsAreClampedInPlaceForEveryPolygonSharingThem)
{
    // The polygons hold pointers to their points, so clamping 700 to 639.5 changes the point
    // itself. The second triangle then meets the same corner, and the edge the two share stays
    // identical.
    ScreenPoint shared = {700, 50};
    ScreenPoint a = {500, 10}, b = {500, 90};
    ScreenPolygon triangle = {3, {&a, &shared, &b}};
    MeshPolygon corners{};
    corners.vertexCount = 3;
    // AddPolygonEdges has no material parameter, so the material has to be set here before the
    // call.
    currentMaterial = -3;
    AddPolygonEdges(ViewPlane{10, {0, 0, 1}}, triangle, corners);
    EXPECT_EQ(shared.x, 639.5);
    EXPECT_EQ(shared.y, 50);
    ScreenPoint farLeft = {-40, -30};
    ScreenPolygon other = {3, {&farLeft, &shared, &b}};
    AddPolygonEdges(ViewPlane{10, {0, 0, 1}}, other, corners);
    EXPECT_EQ(farLeft.x, -0.5);
    EXPECT_EQ(farLeft.y, -0.5);
    ScanEdges();
    EXPECT_TRUE(CoversEveryPixelOnce());
    std::vector<Span> line = SpansOnLine(50);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back().x + line.back().count, viewW);
    EXPECT_EQ(line.back().material, -3);   // reaches the last column, no further
}

TEST_F(Rasteriser, PolygonBetweenTwoRowCentresAddsNoEdgesButUsesASurface)
{
    // Rows 10.2 and 10.8 both round up to 11, so the first row and the end row are the same and no
    // line is covered.
    ScreenShape sliver = Rectangle(100, 10.2, 200, 10.8);
    sliver.Enter(10, -1);
    EXPECT_EQ(edgesInUse, 0);
    EXPECT_EQ(surfacesInUse, 1);
    ScanEdges();
    ExpectLine(10, {{0, 640, 0}});
    ExpectLine(11, {{0, 640, 0}});
}

TEST_F(Rasteriser, TexturedSpanFollowsItsEdges)
{
    // u runs 0 -> 63 across the square, v 0 -> 63 down it; a span's start and step come from
    // the two edges of the line, scaled by 65535.
    ScreenShape square = Rectangle(100, 100, 164, 164);
    // Texture corners run clockwise from the top left, in step with the rectangle's corners, so u
    // changes only across and v only down.
    double tex[4][2] = {{0, 0}, {63, 0}, {63, 63}, {0, 63}};
    for (int i = 0; i < 4; ++i) {
        square.corners.texCoords[i][0] = tex[i][0];
        square.corners.texCoords[i][1] = tex[i][1];
    }
    square.Enter(10, 7);
    ScanEdges();
    std::vector<Span> line = SpansOnLine(100);
    ASSERT_EQ(line.size(), 3u);
    const Span& span = line[1];
    EXPECT_EQ(span.x, 100);
    EXPECT_EQ(span.count, 64);
    // L.x = 100 and R.x = 164: w = 64, k = 1/65, a = (100 - 101) / 65.
    double k = 1.0 / 65;
    // The start lies one step before the left edge's value: -63/65 * 65535 truncates to -63518.
    // The step is 63518, so the second pixel is at 0.
    EXPECT_EQ(span.u, static_cast<int32_t>((-k * 63) * 65535));
    EXPECT_EQ(span.uStep, static_cast<int32_t>(63 * k * 65535));
    EXPECT_EQ(span.v, 0);
    EXPECT_EQ(span.vStep, 0);
    std::vector<Span> lower = SpansOnLine(163);
    EXPECT_EQ(lower[1].v, static_cast<int32_t>(63.0 / 64 * 63 * 65535));
}

// A random scene: triangles and quads, some far outside the view, on tilted planes.
void EnterRandomScene(std::mt19937& random, std::vector<ScreenShape>& shapes)
{
    // With y scaled by 0.75, corners fall between -200 and 840 across and between -150 and 630
    // down, so shapes can cross every border of the 640 x 480 view.
    std::uniform_real_distribution<double> coordinate(-200, 840);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> depth(2, 400);
    std::uniform_int_distribution<int> corners(3, 4);
    int count = std::uniform_int_distribution<int>(0, 40)(random);
    shapes.clear();
    // Reserving the full count keeps push_back from moving shapes that have already been entered.
    shapes.reserve(count);
    for (int p = 0; p < count; ++p) {
        if (corners(random) == 3) {
            ScreenPoint a = {coordinate(random), coordinate(random) * 0.75};
            ScreenPoint b = {coordinate(random), coordinate(random) * 0.75};
            ScreenPoint c = {coordinate(random), coordinate(random) * 0.75};
            // Clockwise on the screen (y down): positive cross product.
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) {
                // Swapping two corners reverses the winding. For a (0, 0), b (0, 10), c (10, 0)
                // the product is -100, so b and c change places.
                std::swap(b, c);
            }
            shapes.push_back(ScreenShape{a, b, c});
        } else {
            double x0 = coordinate(random), y0 = coordinate(random) * 0.75;
            // The depth distribution also serves for sizes here, giving sides of 2 to 400 pixels.
            double w = depth(random), h = depth(random);
            shapes.push_back(Rectangle(x0, y0, x0 + w, y0 + h));
        }
        Vec3 normal = {unit(random) * 0.3, unit(random) * 0.3, 1};
        // Materials run from -1 down to -40, so every shape has its own and none equals the
        // background's 0.
        shapes.back().EnterOnPlane(ViewPlane{depth(random), normal}, -1 - p);
    }
}

TEST_F(Rasteriser, EveryPixelOfRandomScenesIsCoveredByExactlyOneSpan)
{
    // The constant seed repeats the same scenes from run to run with a given standard library, so
    // the scene number in a failure can be reproduced.
    std::mt19937 random(20240611);
    std::vector<ScreenShape> shapes;
    for (int scene = 0; scene < 150; ++scene) {
        BeginRasterFrame();
        EnterRandomScene(random, shapes);
        ScanEdges();
        ASSERT_TRUE(CoversEveryPixelOnce()) << "scene " << scene;
    }
}

// Random scenes on a coarse grid, so that many edges share x and start lines and depths tie.
void EnterCoarseScene(std::mt19937& random, std::vector<ScreenShape>& shapes)
{
    // Cells are 80 x 60 pixels, so a shape's top left corner ranges from (-80, -60) to (640, 480),
    // the last being just outside the view.
    std::uniform_int_distribution<int> cell(-1, 8);
    std::uniform_int_distribution<int> level(1, 3);
    std::uniform_real_distribution<double> tilt(-0.2, 0.2);
    int count = std::uniform_int_distribution<int>(1, 40)(random);
    shapes.clear();
    shapes.reserve(count);
    for (int p = 0; p < count; ++p) {
        double x0 = 80.0 * cell(random), y0 = 60.0 * cell(random);
        double x1 = x0 + 80.0 * level(random), y1 = y0 + 60.0 * level(random);
        if (p % 3 == 0) {
            // These corners are already clockwise on the screen, so no swap is needed. The slanted
            // side crosses the upright edges of other shapes.
            shapes.push_back(ScreenShape{{x0, y0}, {x1, y1}, {x0, y1}});
        } else {
            shapes.push_back(Rectangle(x0, y0, x1, y1));
        }
        for (int j = 0; j < shapes.back().polygon.vertexCount; ++j) {
            shapes.back().corners.texCoords[j][0] = 63.0 * (j % 2);
            shapes.back().corners.texCoords[j][1] = 63.0 * (j / 2);
        }
        // Only every fourth shape may be tilted. The rest are flat at depth 10 or 20, so
        // overlapping ones often tie: shapes 1 and 3 are both at 20.
        Vec3 normal = {p % 4 == 0 ? tilt(random) : 0, 0, 1};
        shapes.back().EnterOnPlane(ViewPlane{10.0 * (1 + p % 2), normal}, 1 + p % 7);
    }
}

// The default path (active edges in an array, stepped by the crossing walk) against the plain
// path (the linked list of edge records, stepped by a walk of its own): the same span list,
// texture values included, on scenes where edges cross each other and share x and lines.
TEST_F(Rasteriser, DefaultPathGivesTheSpansOfThePlainPath)
{
    std::mt19937 random(99);
    std::vector<ScreenShape> shapes;
    for (int scene = 0; scene < 200; ++scene) {
        // Both paths draw from a copy of the same generator state and so get the same scene. The
        // second pass leaves the generator advanced, which makes the next scene a new one.
        std::mt19937 replay = random;
        std::vector<Span> lists[2];
        for (bool plain : {true, false}) {
            random = replay;
            // The path is chosen before the frame begins and stays unchanged until its scan is
            // done.
            plainRasterPath = plain;
            BeginRasterFrame();
            scene % 2 ? EnterCoarseScene(random, shapes) : EnterRandomScene(random, shapes);
            ScanEdges();
            // The flag is the index: lists[1] holds the plain path's spans and lists[0] the
            // default's.
            lists[plain] = SpanList();
        }
        // This reset precedes the checks because a failing ASSERT leaves the test at once, and the
        // plain path would stay switched on for later tests.
        plainRasterPath = false;
        ASSERT_EQ(lists[0].size(), lists[1].size()) << "scene " << scene;
        for (size_t i = 0; i < lists[0].size(); ++i) {
            const Span& a = lists[0][i];
            const Span& b = lists[1][i];
            // The comparison is exact, with no tolerance: the two paths must agree in every
            // integer of a span.
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.count == b.count &&
                        a.material == b.material && a.u == b.u && a.v == b.v &&
                        a.uStep == b.uStep && a.vStep == b.vStep)
                << "scene " << scene << " span " << i << " line " << a.y;
        }
    }
}

TEST_F(Rasteriser, FullEdgeTableRefusesWholePolygonsAndTheScanStaysSound)
{
    // One-line rectangles: two edges each, 60 per line, until the table runs over.
    std::vector<ScreenShape> shapes;
    // At two edges each, edgeCapacity / 2 rectangles fill the table and the last 500 find no room.
    int wanted = edgeCapacity / 2 + 500;
    shapes.reserve(wanted);
    int before = edgeOverflowCount;
    for (int i = 0; i < wanted; ++i) {
        // Sixty rectangles at a spacing of 10 fill a line up to column 594; the line number wraps
        // to 0 after viewH lines.
        int y = (i / 60) % viewH;
        double x = (i % 60) * 10.0;
        shapes.push_back(Rectangle(x, y, x + 5, y + 1));
        shapes.back().Enter(10 + i % 7, -1);
    }
    EXPECT_EQ(edgesInUse, edgeCapacity);
    // The counter rises once per refused polygon, not once per edge, so it must show 500 and not
    // 1000.
    EXPECT_EQ(edgeOverflowCount - before, 500);
    ScanEdges();
    EXPECT_TRUE(CoversEveryPixelOnce());
}

TEST_F(Rasteriser, FullSurfaceTableKeepsItsLastRecordInUse)
{
    // The sliver covers no row centre, so it uses up surfaces without adding edges.
    ScreenShape sliver = Rectangle(0, 5.1, 10, 5.2);
    for (int i = 0; i < surfaceCapacity + 10; ++i) {
        sliver.Enter(10, -9);
    }
    EXPECT_EQ(surfacesInUse, surfaceCapacity);
    ScreenShape square = Rectangle(100, 10, 200, 20);
    square.Enter(10, -4);   // shares the last record, which now holds its plane
    ScanEdges();
    // No edge belongs to the slivers that used the last record before, so overwriting it changes
    // nothing else in the picture.
    ExpectLine(15, {{0, 100, 0}, {100, 100, -4}, {200, 440, 0}});
}

TEST_F(Rasteriser, FullSpanTableOverwritesItsLastRecordAndKeepsTheMarker)
{
    // 320 one-pixel columns: 640 spans on every line, more than the table holds.
    std::vector<ScreenShape> columns;
    columns.reserve(320);
    for (int c = 0; c < 320; ++c) {
        // Shape c covers only column 2c, leaving the odd column after it as background: 320
        // columns and 320 gaps make 640 spans a line.
        columns.push_back(Rectangle(2 * c, -1, 2 * c + 1, 480));
        columns.back().Enter(10, -1);
    }
    int before = spanOverflowCount;
    ScanEdges();
    EXPECT_GT(spanOverflowCount, before);
    EXPECT_EQ(spanEnd, spans + spanCapacity);
    // The marker has a record of its own beyond the capacity, so a full table does not overwrite
    // it. Coverage is not checked here, since spans are lost.
    EXPECT_EQ(spans[spanCapacity].x, spanEndMarker);
}

}   // namespace
