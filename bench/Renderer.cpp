// SPDX-License-Identifier: MIT
// Drawing cost of the 3D screens against the floor of the span drawer. BM_TexturedFloor: one
// textured span per line across the whole 640 x 480 view. BM_RaceFrame: the race frame's
// drawing work (frustum, instancing, clipping, projection, edges, ScanEdges, bars, spans) from
// a fixed set of poses. BM_PreviewFrame: a selection preview frame. Both draw the floor in
// turn with their own frames and report their time as a multiple of it ("timesFloor"; the
// race frame's goal is at most 2), the race frame also the shares of ScanEdges and of the
// span drawer; all in the thread's processor time. Run from the data folder (build/data) they
// draw the fixed level 1 of bench/fixtures with the generated meshes and pictures; elsewhere a
// synthetic straight level stands in.
//
// The floor is the yardstick of every renderer figure in the project's history and must stay
// exactly what it is: the race drawer DrawSpansRace, texture slot 7 (material 7), the same 480
// spans over the same pixels. Speeding up the span drawer speeds up the floor alike, so
// "timesFloor" measures the frame's work beyond writing each pixel once; changing the floor
// would make the figures before and after incomparable.
//
// The race frame's scene is fixed the same way: the level map of bench/fixtures (the former
// level 1, which the game's own levels no longer are) and the four poses BuildPoses takes on
// it, so that a change of the game's levels does not move the figure. Compare builds on the
// same data folder, timed in turn (one build, the other, and again).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "app/FrameView.h"
#include "app/ContentStartup.h"
#include "app/Drawing.h"
#include "app/Screens.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "platform/Platform.h"
#include "sim/Camera.h"
#include "render/Pipeline.h"
#include "render/Preview.h"
#include "render/RaceFrame.h"
#include "render/Rasteriser.h"
#include "render/Spans.h"
#include "render/ViewBlend.h"
#include "platform/sdl/Present.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Driving.h"
#include "sim/PreviewView.h"
#include "sim/Race.h"
#include "sim/RaceStep.h"

namespace {

constexpr int viewW = 640, viewH = 480;
constexpr double eyeY = -40;   // eye 40 above the floor

// The thread's processor time in nanoseconds: the ratios stay sound on a busy machine.
double Now()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

double raceFrameNanoseconds = 0;   // per race frame, measured by BM_RaceFrame

std::vector<uint8_t> backBuffer(size_t{viewW} * viewH);
DrawingSurface memorySurface = {viewW, viewH, 8, viewW, backBuffer.data(), {}};

// Everything a pose needs to be drawn again exactly: the view the game filled after its step.
struct Pose {
    View view;
};
std::vector<Pose> poses;
View blended;   // the view a frame between two poses draws
bool realContent = false;

// ---- Synthetic stand-in content -------------------------------------------------------------

struct OwnedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<MeshPolygon> polygons;
};
std::vector<OwnedMesh> ownedMeshes;   // reserved up front: meshes point into them
uint8_t standInTiles[textureSlotCount][textureBytes];

// Adds a quad, its corners turned so that its front faces the point inside.
void AddQuad(OwnedMesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, int material)
{
    Vec3 n = Cross({b.x - a.x, b.y - a.y, b.z - a.z}, {c.x - a.x, c.y - a.y, c.z - a.z});
    if (Dot(n, {inside.x - a.x, inside.y - a.y, inside.z - a.z}) < 0) {
        std::swap(b, d);
        n = {-n.x, -n.y, -n.z};
    }
    double length = std::sqrt(Dot(n, n));
    n = {n.x / length, n.y / length, n.z / length};
    MeshPolygon polygon{};
    polygon.vertexCount = 4;
    Vec3 corners[4] = {a, b, c, d};
    const double tex[4][2] = {{0, 0}, {63, 0}, {63, 63}, {0, 63}};
    for (int j = 0; j < 4; ++j) {
        mesh.vertices.push_back({corners[j].x, corners[j].y, corners[j].z, 0});
        polygon.texCoords[j][0] = tex[j][0];
        polygon.texCoords[j][1] = tex[j][1];
    }
    polygon.normal = n;
    polygon.planeOffset = Dot(n, a);
    polygon.material = static_cast<int16_t>(material);
    mesh.polygons.push_back(polygon);
}

Mesh Finish(OwnedMesh& mesh)
{
    // Corners point into the vertex array only once it has stopped growing.
    for (size_t k = 0; k < mesh.polygons.size(); ++k) {
        for (int j = 0; j < 4; ++j) {
            mesh.polygons[k].vertices[j] = &mesh.vertices[4 * k + j];
        }
    }
    return Mesh{static_cast<int32_t>(mesh.polygons.size()),
                static_cast<int32_t>(mesh.vertices.size()), mesh.polygons.data(),
                mesh.vertices.data()};
}

// A straight square along z: a road of 4 x 4 quads, two walls of 4 quads, a trim on each.
void BuildStandInSquare(int type)
{
    const Vec3 inside = {0, -40, 0};
    OwnedMesh& road = ownedMeshes.emplace_back();
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            double x0 = -320 + 160 * i, z0 = -320 + 160 * k;
            AddQuad(road, {x0, -80, z0}, {x0 + 160, -80, z0}, {x0 + 160, -80, z0 + 160},
                    {x0, -80, z0 + 160}, inside, 7);
        }
    }
    meshCatalogue.trackPlain[type] = Finish(road);
    OwnedMesh& walls = ownedMeshes.emplace_back();
    OwnedMesh& trim = ownedMeshes.emplace_back();
    for (double x : {-300.0, 300.0}) {
        for (int k = 0; k < 4; ++k) {
            double z0 = -320 + 160 * k;
            AddQuad(walls, {x, -80, z0}, {x, -80, z0 + 160}, {x, 20, z0 + 160}, {x, 20, z0}, inside,
                    6);
        }
        AddQuad(trim, {x, 20, -320}, {x, 20, 320}, {x, 30, 320}, {x, 30, -320}, inside, -1);
    }
    meshCatalogue.trackW[type] = Finish(walls);
    meshCatalogue.trackG[type] = Finish(trim);
}

// A vehicle part: a box around the model's origin.
Mesh StandInPart(double size, double lift, int material)
{
    OwnedMesh& part = ownedMeshes.emplace_back();
    const Vec3 centre = {0, lift, 0};
    double s = size;
    Vec3 p[8];
    for (int i = 0; i < 8; ++i) {
        p[i] = {(i & 1) ? s : -s, lift + ((i & 2) ? s : -s) / 2, (i & 4) ? 2 * s : -2 * s};
    }
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 2, 6, 4},
                             {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}};
    for (const auto& f : faces) {
        // Each face turned toward a point outside the box, beyond its middle.
        Vec3 a = p[f[0]], b = p[f[1]], c = p[f[2]], d = p[f[3]];
        Vec3 mid = {(a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2};
        Vec3 outside = {2 * mid.x - centre.x, 2 * mid.y - centre.y, 2 * mid.z - centre.z};
        AddQuad(part, a, b, c, d, outside, material);
    }
    return Finish(part);
}

void BuildStandInContent()
{
    ownedMeshes.reserve(64);
    BuildStandInSquare(2);
    BuildStandInSquare(startPieceType);
    BuildStandInSquare(endPieceType);
    OwnedMesh& beam = ownedMeshes.emplace_back();
    AddQuad(beam, {-300, 30, 0}, {300, 30, 0}, {300, 50, 0}, {-300, 50, 0}, {0, 0, -100}, 1);
    meshCatalogue.trackPlain[beamSlot] = Finish(beam);
    for (int i = 0; i < opponentTotal; ++i) {
        meshCatalogue.opponentB[i] = StandInPart(12, 0, 3);
        meshCatalogue.opponentW[i] = StandInPart(6, -10, 1 + i % 4);
        meshCatalogue.opponentA[i] = StandInPart(4, 10, 2);
    }
    for (TrackSegment& segment : trackTable) {
        segment = TrackSegment{guardType, -1, {0, 0, 0}, {0, 0, 0}, 0, 0, 0};
    }
    for (int k = startSegment; k <= 12; ++k) {
        int type = k == startSegment ? startPieceType : (k == 12 ? endPieceType : 2);
        trackTable[k] = {type, 3, {0, 0, k == 12 ? 0.0 : 1.0},     {0, 0, -1},
                         0,    0, trackSquare * (k - startSegment)};
    }
    for (int i = 0; i < opponentTotal; ++i) {
        opponents[i] = Opponent{};
        opponents[i].segment = startSegment + i / 2;
        opponents[i].local = {(i % 2) ? 60.0 : -60.0, 200.0, 20};
        opponents[i].direction = {0, 1, 0};
    }
    for (int t = 0; t < textureSlotCount; ++t) {
        for (int i = 0; i < textureBytes; ++i) {
            standInTiles[t][i] = static_cast<uint8_t>(16 * t + (i * 5 + i / 64) % 16);
        }
        textureSlots[t] = standInTiles[t];
    }
    FillVehicleTable();
    ResetRaceState();
    player.health = vehicleTable[0].initialHealth;
}

// ---- The level and the poses ----------------------------------------------------------------

bool LoadRealContent()
{
    std::FILE* probe = OpenGameFile("Meshes\\Balken.wrl", "r");
    if (probe == nullptr) {
        return false;
    }
    std::fclose(probe);
    screenWidth = viewW;
    screenHeight = viewH;
    LoadContent();
    Picture* textures = LoadPicture("bitmaps\\Choosetex.bmp", 1);
    Picture* background = LoadPicture("bitmaps\\Choose.bmp", 1);
    SetRenderSources(background, textures);
    chosenVehicle = 0;
    // Level 1 as it was when the race frame's cost was first measured (bench/fixtures), so that
    // the figures compare over time on a scene that does not move with the content.
    const std::filesystem::path data = std::filesystem::current_path();
    std::filesystem::current_path(VELMORA_BENCH_FIXTURES);
    StartRace(1);
    std::filesystem::current_path(data);
    return true;
}

double HeadingAlong(const Vec3& d)
{
    double heading = std::atan2(d.x, d.z);
    return heading < 0 ? heading + angleWrap : heading;
}

void AddPose(int segment, double heading)
{
    player.segment = player.originSegment = segment;
    player.position = {0, eyeY, 0};
    player.heading = heading;
    player.pitch = player.roll = 0;
    UpdateCamera();
    for (DrawEntry& entry : drawList) {
        entry.entryOpponent = -1;
    }
    AppendBeamEntry();
    for (int i = 0; i < opponentTotal; ++i) {
        AppendOpponentEntries(i);
    }
    screenState = screenRace;
    Pose pose;
    FillRaceView(&pose.view);
    poses.push_back(pose);
}

bool IsCurve(int type) { return type >= 3 && type <= 14; }

// The start with the opponents on the grid ahead, the middle of a straight, inside the first
// curve, and looking back from the straight.
void BuildPoses()
{
    int straight = startSegment + 3, curve = -1;
    for (int k = startSegment + 1; k < trackTableSize && trackTable[k].type != guardType; ++k) {
        if (IsCurve(trackTable[k].type) && curve < 0) {
            curve = k;
        }
    }
    if (trackTable[straight].type == guardType || IsCurve(trackTable[straight].type)) {
        straight = startSegment + 1;
    }
    AddPose(startSegment, HeadingAlong(trackTable[startSegment].nextDir));
    double along = HeadingAlong(trackTable[straight].nextDir);
    AddPose(straight, along);
    if (curve >= 0) {
        const Vec3& in = trackTable[curve].prevDir;
        AddPose(curve, HeadingAlong({-in.x, -in.y, -in.z}) + 0.4);
    } else {
        AddPose(straight, along + 0.5);
    }
    double back = along + 3.141592;
    AddPose(straight, back >= angleWrap ? back - angleWrap : back);
}

bool SetUp()
{
    static bool ready = [] {
        realContent = LoadRealContent();
        if (!realContent) {
            SetViewConstants(viewW, viewH);
            AllocateWorkBuffers();
            BuildStandInContent();
        }
        BuildPoses();
        return true;
    }();
    return ready;
}

double Since(double start) { return Now() - start; }

// ---- The benchmarks -------------------------------------------------------------------------

// The floor: one span per line, u across the tile once, v down it every 64 lines, all inside
// the tile, as the spans of a road seen from above are.
void FillFloorSpans()
{
    Span* span = spans;
    for (int y = 0; y < viewH; ++y, ++span) {
        *span = {0, y, viewW, 7, 0, (y % 64) * 65535, 63 * 65535 / viewW, 0};
    }
    span->x = spanEndMarker;
    spanEnd = span;
}

// Draws the floor once; the time of the drawing alone.
double TimeFloorFrame()
{
    FillFloorSpans();
    const double start = Now();
    DrawSpansRace(&memorySurface);
    benchmark::ClobberMemory();
    return Since(start);
}

void BM_TexturedFloor(benchmark::State& state)
{
    SetUp();
    double total = 0;
    for (auto _ : state) {
        total += TimeFloorFrame();
    }
    state.counters["floorMicroseconds"] = state.iterations() ? total / state.iterations() / 1e3 : 0;
    state.counters["pixels"] = viewW * viewH;
}
BENCHMARK(BM_TexturedFloor);

// What one race frame did, summed over the frames of a run.
struct RaceFrameSums {
    double scan = 0, draw = 0;
    int64_t spans = 0, surfaces = 0;
};

// Draws the race frame of one pose; the time of the whole frame's drawing work.
double TimeRaceFrame(const Pose& pose, RaceFrameSums* sums)
{
    const double start = Now();
    const View& view = pose.view;
    BeginRaceDrawing(view);
    EnterDrawList(view);
    const double scan = Now();
    ScanEdges();
    sums->scan += Since(scan);
    AddRaceBars(view);
    const double draw = Now();
    DrawSpansRace(&memorySurface);
    sums->draw += Since(draw);
    benchmark::ClobberMemory();
    sums->spans += spanEnd - spans;
    sums->surfaces += surfacesInUse;
    return Since(start);
}

// Floor and race frames alternate in short batches (one race frame per pose, then as many
// floor frames), so that whatever else the machine does slows both alike; the ratio is taken
// from the two sums. One iteration is one batch of each.
void BM_RaceFrame(benchmark::State& state)
{
    SetUp();
    RaceFrameSums sums;
    double raceTime = 0, floorTime = 0;
    for (auto _ : state) {
        for (const Pose& pose : poses) {
            raceTime += TimeRaceFrame(pose, &sums);
            floorTime += TimeFloorFrame();
        }
    }
    const double frames = static_cast<double>(state.iterations() * poses.size());
    if (frames > 0 && raceTime > 0 && floorTime > 0) {
        state.counters["raceMicroseconds"] = raceTime / frames / 1e3;
        state.counters["floorMicroseconds"] = floorTime / frames / 1e3;
        state.counters["timesFloor"] = raceTime / floorTime;
        raceFrameNanoseconds = raceTime / frames;
        state.counters["scanShare"] = sums.scan / raceTime;
        state.counters["drawShare"] = sums.draw / raceTime;
        state.counters["spans"] = static_cast<double>(sums.spans) / frames;
        state.counters["surfaces"] = static_cast<double>(sums.surfaces) / frames;
    }
    state.counters["poses"] = static_cast<double>(poses.size());
    state.SetLabel(realContent ? "level 1" : "synthetic level");
}
// Two seconds of processor time a run: long enough that five runs in a row agree within a few
// per cent on a busy machine.
BENCHMARK(BM_RaceFrame)->MinTime(2.0);

// Frames drawn between passes: the race frame's drawing of a view blended between two poses (as
// two consecutive steps), four frames to a pair of steps as on a 120 Hz display, the blending of
// the two views included. "timesRaceFrame" is
// its cost against BM_RaceFrame's; "refreshHz" the most frames a second one core could draw so.
void BM_BlendedRaceFrame(benchmark::State& state)
{
    SetUp();
    screenState = screenRace;
    constexpr int framesPerStep = 4;
    size_t pose = 0;
    int frame = 0;
    double start = Now();
    for (auto _ : state) {
        const Pose& from = poses[pose];
        const Pose& to = poses[(pose + 1) % poses.size()];
        blended = BlendViews(from.view, to.view,
                             static_cast<float>(frame % framesPerStep) / framesPerStep);
        ++frame;
        if (frame % framesPerStep == 0) pose = (pose + 1) % poses.size();
        BeginRaceDrawing(blended);
        EnterDrawList(blended);
        ScanEdges();
        AddRaceBars(blended);
        DrawSpansRace(&memorySurface);
        benchmark::ClobberMemory();
    }
    double perFrame = state.iterations() ? Since(start) / state.iterations() : 0;
    if (raceFrameNanoseconds > 0)
        state.counters["timesRaceFrame"] = perFrame / raceFrameNanoseconds;
    if (perFrame > 0) state.counters["refreshHz"] = 1e9 / perFrame;
    state.SetLabel(realContent ? "level 1" : "synthetic level");
}
BENCHMARK(BM_BlendedRaceFrame);

// A selection preview frame, interleaved with the floor in the same way.
void BM_PreviewFrame(benchmark::State& state)
{
    SetUp();
    menuIndex = 0;
    screenState = screenVehicleSelect;
    static View preview;
    double previewTime = 0, floorTime = 0;
    for (auto _ : state) {
        const double start = Now();
        SetUpPreviewView(0);
        FillPreviewView(0, &preview);
        BuildPreviewSpans(preview);
        DrawSpansPreview(&memorySurface);
        benchmark::ClobberMemory();
        previewTime += Since(start);
        floorTime += TimeFloorFrame();
    }
    if (previewTime > 0 && floorTime > 0) {
        state.counters["timesFloor"] = previewTime / floorTime;
    }
    state.SetLabel(realContent ? "level 1" : "synthetic level");
}
BENCHMARK(BM_PreviewFrame);

}   // namespace

namespace {

// ---- The race frame at other sizes ----------------------------------------------------------

// The race frame with its presentation at the frame's size: the drawing of every pose (as
// BM_RaceFrame) into a width x height back buffer, then the conversion of that buffer through
// the palette into 32-bit pixels, which a page flip does into the locked page (the graphics
// card's scaling to the screen is not counted). "frameMicroseconds" per frame; "coreAt60" and
// "coreAt144" the share of one core that 60 and 144 such frames a second take (above 1: that
// rate cannot be reached on one core).
void BM_RaceFrameAtSize(benchmark::State& state)
{
    SetUp();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    char why[160];
    if (!SizeSpanList(height, why, sizeof why) ||
        !FrameFitsTables(width, height, why, sizeof why)) {
        state.SkipWithError(why);
        return;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    std::vector<uint32_t> page(static_cast<size_t>(width) * height);
    uint32_t palette[paletteSize];
    for (int i = 0; i < paletteSize; ++i) palette[i] = 0xFF000000u | uint32_t(i * 0x010203);
    DrawingSurface surface = {width, height, 8, width, pixels.data(), {}};
    double total = 0, present = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        for (const Pose& pose : poses) {
            View view = pose.view;
            view.width = width;
            view.height = height;
            const double start = Now();
            BeginRaceDrawing(view);
            EnterDrawList(view);
            ScanEdges();
            AddRaceBars(view);
            DrawSpansRace(&surface);
            const double converted = Now();
            ConvertIndexedRows(pixels.data(), width, palette,
                               reinterpret_cast<uint8_t*>(page.data()), width * 4, width, height);
            benchmark::ClobberMemory();
            present += Since(converted);
            total += Since(start);
            ++frames;
        }
    }
    SetViewConstants(viewW, viewH);
    if (frames > 0) {
        const double seconds = total / frames / 1e9;
        state.counters["frameMicroseconds"] = seconds * 1e6;
        state.counters["presentShare"] = present / total;
        state.counters["coreAt60"] = seconds * 60;
        state.counters["coreAt144"] = seconds * 144;
        state.counters["megabytes"] = (width * 5.0 * height) / 1e6;   // back buffer and page
    }
}
BENCHMARK(BM_RaceFrameAtSize)
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->MinTime(1.0);

}   // namespace
