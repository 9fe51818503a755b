// SPDX-License-Identifier: MIT
// The track generator's own rules: its piece table against the game's level loader, the
// rotation of piece grids, the slope and pyramid geometry derived from a grid, the order of
// waypoint links, the floor's faces, faces that meet without T-junctions, the road markings and
// landmarks with the check's rules for them, and the number format of the mesh files.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "content/LevelMap.h"
#include "content/TrackTable.h"
#include "tools/trackgen/Graphs.h"
#include "tools/trackgen/Landmarks.h"
#include "tools/trackgen/MeshBuilder.h"
#include "tools/trackgen/PieceGrid.h"
#include "tools/trackgen/PieceTable.h"
#include "tools/trackgen/RoadMarkings.h"
#include "tools/trackgen/TrackMesh.h"
#include "tools/trackgen/VehicleMesh.h"
#include "tools/trackgen/check/FaceKinds.h"
#include "tools/trackgen/check/Junctions.h"
#include "tools/trackgen/check/Solids.h"

namespace {

using namespace trackgen;

TEST(TrackPieceTable, EveryCodeHasTheLoadersTypeAndRunsBetweenItsPiecesOpenSides)
{
    for (int code = 1; code <= pieceCodeCount; ++code) {
        SCOPED_TRACE("piece code " + std::to_string(code));
        const PieceCode& info = PieceCodeInfo(code);
        EXPECT_EQ(info.type, pieceCodeType[code - 1]);
        const SegmentType& type = SegmentTypeInfo(info.type);
        Side first, second;
        ModelOpenSides(type.model, &first, &second);
        const std::set<Side> opens{RotateSide(first, type.rotation / 90),
                                   RotateSide(second, type.rotation / 90)};
        EXPECT_EQ(opens, (std::set<Side>{info.entry, info.exit}));
        for (int other = 1; other <= pieceCodeCount; ++other)
            if (other != code && PieceCodeInfo(other).type == info.type) {
                EXPECT_EQ(PieceCodeInfo(other).entry, info.exit);
                EXPECT_EQ(PieceCodeInfo(other).exit, info.entry);
            }
    }
}

TEST(TrackPieceTable, TheLoadersFixedDirectionsHold)
{
    const struct {
        int code;
        Side entry, exit;
    } fixed[] = {{4, minusZ, plusZ}, {16, plusZ, minusZ}, {2, minusZ, plusX},
                 {1, plusX, minusZ}, {23, minusX, plusZ}, {12, plusZ, minusX}};
    for (const auto& f : fixed) {
        EXPECT_EQ(PieceCodeInfo(f.code).entry, f.entry) << f.code;
        EXPECT_EQ(PieceCodeInfo(f.code).exit, f.exit) << f.code;
    }
}

TEST(TrackPieceGrid, AQuarterTurnTakesPlusXToPlusZ)
{
    CellGrid grid = ModelGrid(Model::gerade01);
    for (auto& column : grid.cells) std::fill(std::begin(column), std::end(column), Cell::wall);
    grid.cells[15][5] = Cell::open;   // centre (300, -100)
    const CellGrid turned = RotateGrid(grid, 1);
    EXPECT_EQ(turned.cells[10][15], Cell::open);   // centre (100, 300)
    EXPECT_EQ(RotateSide(plusX, 1), plusZ);

    const CellGrid curve = ModelGrid(Model::kurve03);
    const CellGrid around = RotateGrid(curve, 4);
    for (int i = 0; i < gridSize; ++i)
        for (int j = 0; j < gridSize; ++j) EXPECT_EQ(around.cells[i][j], curve.cells[i][j]);
}

TEST(TrackPieceGrid, EverySegmentTypeOpensExactlyTheSidesOfItsTable)
{
    for (int type = 1; type <= segmentTypeCount; ++type) {
        const SegmentType& info = SegmentTypeInfo(type);
        Side first, second;
        ModelOpenSides(info.model, &first, &second);
        EXPECT_EQ(ValidateGrid(SegmentTypeGrid(type), RotateSide(first, info.rotation / 90),
                               RotateSide(second, info.rotation / 90)),
                  "")
            << "segment type " << type;
    }
}

// The straight along x has open rows -160..160: every wall and trim point at height h lies
// h / 2 beyond that border, the collision test's margin.
TEST(TrackMeshes, WallsSlopeOutwardOneUnitForEveryTwoOfHeight)
{
    const TrackMeshes meshes = BuildTrackMeshes(SegmentTypeGrid(1));
    for (const MeshBuilder* mesh : {&meshes.walls, &meshes.trim})
        for (const Point& p : mesh->points) {
            const double h = p.y - floorY;
            EXPECT_NEAR(std::abs(p.z), 160 + h / 2, 1e-9) << p.x << " " << p.y << " " << p.z;
            EXPECT_LE(h, wallTop);
        }
    for (const Point& p : meshes.plain.points) EXPECT_EQ(p.y, floorY);
}

TEST(TrackMeshes, AnObstacleIsAPyramidFortyHighOverItsCell)
{
    CellGrid grid = SegmentTypeGrid(1);
    grid.cells[7][7] = Cell::obstacle;   // centre (-20, -20)
    const TrackMeshes meshes = BuildTrackMeshes(grid);
    int apexes = 0;
    for (const Point& p : meshes.walls.points) {
        if (std::abs(p.z) >= 160) continue;   // not the side walls
        const double h = p.y - floorY;
        EXPECT_NEAR(std::max(std::abs(p.x + 20), std::abs(p.z + 20)), 20 - h / 2, 1e-9);
        apexes += h == obstacleTop;
    }
    EXPECT_EQ(apexes, 1);
}

// How many floor faces (facing up, at the floor) of the mesh cover the point (x, z).
int FloorFacesOver(const MeshBuilder& mesh, double x, double z)
{
    int covering = 0;
    for (const std::vector<int>& face : mesh.faces) {
        bool onFloor = true;
        for (int index : face) onFloor = onFloor && mesh.points[index].y == floorY;
        if (!onFloor) continue;
        int positive = 0, negative = 0;
        for (size_t k = 0; k < face.size(); ++k) {
            const Point& a = mesh.points[face[k]];
            const Point& b = mesh.points[face[(k + 1) % face.size()]];
            const double side = (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
            positive += side > 0;
            negative += side < 0;
        }
        covering += positive == 0 || negative == 0;
    }
    return covering;
}

// The floor of every open cell is laid exactly once, painted cells in the trim part, the rest
// in the road part in squares of up to 160 where a whole block is plain road, cell by cell
// elsewhere; no floor under a solid cell. Sampled inside every quarter of every cell, clear
// of the diagonals and the cell borders.
TEST(TrackMeshes, TheFloorCoversEveryOpenCellOnceInLargeSquaresWherePlain)
{
    for (int type : {1, 2, 3, 7, 11, 15, startPieceType, endPieceType}) {
        SCOPED_TRACE("segment type " + std::to_string(type));
        const CellGrid grid = SegmentTypeGrid(type);
        const TrackMeshes meshes = BuildTrackMeshes(grid);
        for (int i = 0; i < gridSize; ++i)
            for (int j = 0; j < gridSize; ++j)
                for (const auto& offset : {std::pair{-13.0, -7.0}, std::pair{7.0, -13.0},
                                           std::pair{13.0, 7.0}, std::pair{-7.0, 13.0}}) {
                    const double x = CellCentre(i) + offset.first;
                    const double z = CellCentre(j) + offset.second;
                    const bool open = grid.IsOpen(i, j), painted = open && grid.trim[i][j];
                    ASSERT_EQ(FloorFacesOver(meshes.plain, x, z), open && !painted ? 1 : 0)
                        << "cell " << i << "," << j;
                    ASSERT_EQ(FloorFacesOver(meshes.trim, x, z), painted ? 1 : 0)
                        << "cell " << i << "," << j;
                }
        for (const std::vector<int>& face : meshes.plain.faces) {
            ASSERT_EQ(face.size(), 3u);
            for (size_t k = 0; k < 3; ++k) {
                const Point d = meshes.plain.points[face[(k + 1) % 3]] -
                                meshes.plain.points[face[k]];
                EXPECT_LE(std::max(std::abs(d.x), std::abs(d.z)), 160.0);
            }
        }
    }
    // The straight's road, rows 4..11 over the whole length: 2 x 4 blocks of two triangles.
    EXPECT_EQ(BuildTrackMeshes(SegmentTypeGrid(1)).plain.faces.size(), 16u);
}

std::vector<trackcheck::CornerList> AllFaces(const TrackMeshes& meshes)
{
    std::vector<trackcheck::CornerList> faces;
    for (const MeshBuilder* mesh : {&meshes.plain, &meshes.walls, &meshes.trim})
        for (const std::vector<int>& face : mesh->faces) {
            trackcheck::CornerList corners;
            for (int index : face) {
                const Point& p = mesh->points[size_t(index)];
                corners.push_back({p.x, p.y, p.z});
            }
            faces.push_back(corners);
        }
    return faces;
}

// Where small faces meet large ones (cells beside 80 squares, painted cells, a pyramid, the
// walls' inside corners), the large face takes the small ones' corners: no corner of any part
// lies inside another face's edge, whatever part either belongs to.
TEST(TrackMeshes, FacesOfAllThreePartsMeetWithoutTJunctions)
{
    CellGrid mixed = SegmentTypeGrid(1);
    mixed.cells[7][7] = Cell::obstacle;
    mixed.trim[3][5] = true;
    mixed.trim[10][4] = true;
    const struct {
        const char* name;
        CellGrid grid;
    } cases[] = {
        {"straight with a pyramid and painted cells", mixed},
        {"round curve", SegmentTypeGrid(3)},
        {"square corner", SegmentTypeGrid(7)},
        {"straight with a bay", SegmentTypeGrid(15)},
        {"start", SegmentTypeGrid(startPieceType)},
    };
    for (const auto& c : cases) {
        const std::vector<trackcheck::Junction> found = trackcheck::FindJunctions(
            AllFaces(BuildTrackMeshes(c.grid)));
        EXPECT_TRUE(found.empty()) << c.name << ": " << found.size() << ", first "
                                   << trackcheck::DescribeJunction(found.front());
    }
}

// A corner that a neighbouring piece has on the shared border becomes a corner of this piece's
// border face when it is given as a seam corner; without it, it is a T-junction across the seam.
TEST(TrackMeshes, ASeamCornerGivenSplitsTheBorderFaceThere)
{
    const Point seam{320, floorY, 20};   // inside the straight's road edge from z 0 to 80
    const trackcheck::CornerList neighbour{{320, floorY, 0}, {320, floorY, 20}, {340, floorY, 20}};
    for (const bool given : {false, true}) {
        std::vector<trackcheck::CornerList> faces = AllFaces(BuildTrackMeshes(
            SegmentTypeGrid(1), given ? std::vector<Point>{seam} : std::vector<Point>{}));
        faces.push_back(neighbour);
        EXPECT_EQ(trackcheck::FindJunctions(faces).size(), given ? 0u : 1u) << "given " << given;
    }
}

// A straight's walls: one textured band between the kerb and the wall top, in faces 160 long.
TEST(TrackMeshes, AStraightsWallsAreLaidInFacesOneHundredSixtyLong)
{
    const TrackMeshes meshes = BuildTrackMeshes(SegmentTypeGrid(1));
    ASSERT_FALSE(meshes.walls.faces.empty());
    for (const std::vector<int>& face : meshes.walls.faces) {
        double minX = 1e9, maxX = -1e9, minH = 1e9, maxH = -1e9;
        for (int index : face) {
            const Point& p = meshes.walls.points[size_t(index)];
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minH = std::min(minH, p.y - floorY), maxH = std::max(maxH, p.y - floorY);
        }
        EXPECT_EQ(maxX - minX, 160.0);
        EXPECT_EQ(minH, kerbTop);
        EXPECT_EQ(maxH, topBandStart);
    }
}

// The check's finder: a corner counts when it lies inside an edge, not at its ends and not
// beside it.
TEST(TrackCheckJunctions, ACornerCountsOnlyInsideAnEdge)
{
    using trackcheck::CornerList;
    const CornerList large{{0, 0, 0}, {0, 0, 80}, {80, 0, 80}, {80, 0, 0}};
    const CornerList largeWithMiddle{{0, 0, 0}, {0, 0, 80}, {80, 0, 80}, {80, 0, 40}, {80, 0, 0}};
    const CornerList smallLow{{80, 0, 0}, {80, 0, 40}, {120, 0, 40}, {120, 0, 0}};
    const CornerList smallHigh{{80, 0, 40}, {80, 0, 80}, {120, 0, 80}, {120, 0, 40}};
    const CornerList touching{{80, 0, 80}, {80, 0, 120}, {120, 0, 120}};
    const CornerList beside{{80.01, 0, 40}, {120, 0, 40}, {120, 0, 0}};
    const CornerList wall{{0, 0, 0}, {80, 0, 0}, {80, 64, 0}, {0, 64, 0}};
    const CornerList kerbHalf{{40, 0, 0}, {40, -8, 0}, {80, -8, 0}};
    const struct {
        const char* name;
        std::vector<CornerList> faces;
        size_t junctions;
    } cases[] = {
        {"large square beside two small ones", {large, smallLow, smallHigh}, 1},
        {"the large square takes the middle corner", {largeWithMiddle, smallLow, smallHigh}, 0},
        {"faces that share a corner only", {large, touching}, 0},
        {"a corner a hundredth off the edge", {large, beside}, 0},
        {"a wall's bottom edge and a kerb half as long", {wall, kerbHalf}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trackcheck::FindJunctions(c.faces).size(), c.junctions) << c.name;
    const std::vector<trackcheck::Junction> found = trackcheck::FindJunctions(
        {large, smallLow, smallHigh});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].corner.z, 40.0);
}

trackcheck::CheckMesh AsCheckMesh(const MeshBuilder& mesh)
{
    trackcheck::CheckMesh m;
    for (const Point& p : mesh.points) m.points.push_back({p.x, p.y, p.z});
    m.faces = mesh.faces;
    return m;
}

// The check's overlap measure on a body and two wings: touching and apart are no overlap;
// passing through is, by the least depth over the separating directions.
TEST(TrackCheckSolids, PartsThatTouchDoNotOverlapPartsThatPassThroughDo)
{
    MeshBuilder body;
    AddLoft(body, {{{8, 4, -19}, {-8, 4, -19}, {-8, -4, -19}, {8, -4, -19}},
                   {{8, 4, 0}, {-8, 4, 0}, {-8, -4, 0}, {8, -4, 0}}});
    const trackcheck::Solid bodySolid = trackcheck::SplitSolids(AsCheckMesh(body)).at(0);
    const struct {
        const char* name;
        double rootX, depth;
    } cases[] = {
        {"wing root on the body's side", 8, 0},
        {"wing clear of the body", 9, -1},
        {"wing root 3 into the body: as deep as the wing is thick", 5, 2},
    };
    for (const auto& c : cases) {
        MeshBuilder wings;
        AddLoft(wings, {{{c.rootX, 0, -16}, {c.rootX, 0, -3}, {17, 0, -8}, {19, 0, -19}},
                        {{c.rootX, -2, -16}, {c.rootX, -2, -3}, {17, -2, -8}, {19, -2, -19}}});
        AddLoft(wings, {{{-c.rootX, 0, -16}, {-19, 0, -19}, {-17, 0, -8}, {-c.rootX, 0, -3}},
                        {{-c.rootX, -2, -16}, {-19, -2, -19}, {-17, -2, -8}, {-c.rootX, -2, -3}}});
        const std::vector<trackcheck::Solid> wingSolids = trackcheck::SplitSolids(
            AsCheckMesh(wings));
        ASSERT_EQ(wingSolids.size(), 2u) << c.name;
        for (const trackcheck::Solid& wing : wingSolids)
            EXPECT_NEAR(std::max(0.0, trackcheck::OverlapDepth(bodySolid, wing)),
                        std::max(0.0, c.depth), 1e-9)
                << c.name;
        EXPECT_LE(trackcheck::OverlapDepth(wingSolids[0], wingSolids[1]), 0) << c.name;
    }
}

// Every design's solids, of all three parts, touch at most.
TEST(TrackVehicles, NoTwoSolidsOfAVehiclePassThroughEachOther)
{
    for (int design = 1; design <= vehicleDesignCount; ++design) {
        const VehicleMeshes v = BuildVehicle(design);
        std::vector<trackcheck::Solid> solids;
        for (const MeshBuilder* part : {&v.body, &v.wings, &v.extras}) {
            const std::vector<trackcheck::Solid> more = trackcheck::SplitSolids(AsCheckMesh(*part));
            solids.insert(solids.end(), more.begin(), more.end());
        }
        EXPECT_GE(solids.size(), 4u) << "design " << design;
        for (size_t a = 0; a < solids.size(); ++a)
            for (size_t b = a + 1; b < solids.size(); ++b)
                EXPECT_LE(trackcheck::OverlapDepth(solids[a], solids[b]), 0.01)
                    << "design " << design << ", solids " << a << " and " << b;
    }
}

// The part meshes of nothing but the given faces (a grid of walls lays no ground), as the
// check reads them.
struct ExtraParts {
    trackcheck::CheckMesh parts[3];
    std::vector<const trackcheck::CheckMesh*> List() const
    {
        return {&parts[0], &parts[1], &parts[2]};
    }
};

ExtraParts BuildExtras(const PieceFaces& faces)
{
    CellGrid walls = SegmentTypeGrid(1);
    for (auto& column : walls.cells)
        for (Cell& cell : column) cell = Cell::wall;
    const TrackMeshes meshes = BuildTrackMeshes(walls, {}, false, faces);
    return {{AsCheckMesh(meshes.plain), AsCheckMesh(meshes.walls), AsCheckMesh(meshes.trim)}};
}

PieceFaces Moved(PieceFaces faces, double up, const std::function<bool(const PieceFace&)>& which)
{
    for (PieceFace& face : faces)
        if (which(face))
            for (Point& p : face.corners) p.y += up;
    return faces;
}

bool IsPost(const PieceFace& face)
{
    double low = 1e9;
    for (const Point& p : face.corners) low = std::min(low, p.y - floorY);
    return low < gantryBottom;
}

// The landmarks as generated keep the check's rules; each way of breaking one is refused with
// its own fault.
TEST(TrackLandmarks, TheCheckRefusesLandmarksInTheBandOpenOrPassingThroughEachOther)
{
    const PieceFaces gantry = Landmarks(Model::gerade02);
    const PieceFaces pylon = Landmarks(Model::kurve02);
    PieceFaces open, inward = gantry;
    for (const PieceFace& face : gantry)
        if (!(face.facing.y < 0 && !IsPost(face))) open.push_back(face);   // no beam bottom
    for (PieceFace& face : inward) face.facing = face.facing * -1;
    const auto all = [](const PieceFace&) { return true; };
    const struct {
        const char* name;
        PieceFaces faces;
        const char* fault;   // "" for none
    } cases[] = {
        {"the gantry as built", gantry, ""},
        {"the pylons as built", Landmarks(Model::kurve01), ""},
        {"the gantry 18 lower, its beam reaching into the band", Moved(gantry, -18, all),
         "reaches from inside the flyable band"},
        {"the beam without its bottom", open, "not a closed solid"},
        {"every face turned inward", inward, "not a closed solid with outward faces"},
        {"the posts 10 higher, into the beam", Moved(gantry, 10, IsPost),
         "pass through each other"},
        {"a pylon 10 higher", Moved(pylon, 10, all), "rises above"},
    };
    for (const auto& c : cases) {
        const ExtraParts parts = BuildExtras(c.faces);
        const std::vector<std::string> faults = trackcheck::LandmarkFaults(parts.List());
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << faults.front();
            continue;
        }
        ASSERT_FALSE(faults.empty()) << c.name;
        bool named = false;
        for (const std::string& fault : faults)
            named = named || fault.find(c.fault) != std::string::npos;
        EXPECT_TRUE(named) << c.name << ": " << faults.front();
    }
}

// The gantry reads the same from both directions of travel: mirrored across its own plane, it
// is the same set of faces in the same parts.
TEST(TrackLandmarks, TheGantryIsTheSameSeenFromEitherDirection)
{
    constexpr double centre = -240;
    auto key = [](const PieceFace& face, bool mirrored) {
        std::vector<std::tuple<long, long, long>> corners;
        for (const Point& p : face.corners)
            corners.emplace_back(std::lround((mirrored ? 2 * centre - p.x : p.x) * 1000),
                                 std::lround(p.y * 1000), std::lround(p.z * 1000));
        std::sort(corners.begin(), corners.end());
        return std::make_pair(int(face.part), corners);
    };
    std::set<std::pair<int, std::vector<std::tuple<long, long, long>>>> seen, mirrored;
    for (const PieceFace& face : Landmarks(Model::gerade02)) {
        seen.insert(key(face, false));
        mirrored.insert(key(face, true));
    }
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(seen, mirrored);
}

// The cell (x, z) lies over; a point on the piece's border, over the border cell.
int CellIndex(double v) { return std::clamp(int(std::floor((v + halfPiece) / cellSize)), 0, 15); }

// Whether (x, z) lies over an open cell of the grid, painted or not.
bool OverOpenCell(const CellGrid& grid, double x, double z)
{
    return grid.IsOpen(CellIndex(x), CellIndex(z));
}

// Straights carry edge lines and dashes, only over plain road (never over the painted start grid
// and lines, never beside a bay), and the same markings turned half round, so that they read the
// same both ways; curves carry none. The check refuses a marking moved off the road.
TEST(TrackMarkings, StraightsAreMarkedOverPlainRoadTheSameBothWays)
{
    for (int type = 1; type <= segmentTypeCount; ++type) {
        SCOPED_TRACE("segment type " + std::to_string(type));
        const SegmentType& info = SegmentTypeInfo(type);
        Side first, second;
        ModelOpenSides(info.model, &first, &second);
        first = RotateSide(first, info.rotation / 90);
        second = RotateSide(second, info.rotation / 90);
        const CellGrid grid = SegmentTypeGrid(type);
        const PieceFaces marks = RoadMarkings(grid, first, second);
        const bool straight = (first % 2) == (second % 2);
        EXPECT_EQ(marks.empty(), !straight);
        const ExtraParts parts = BuildExtras(marks);
        EXPECT_EQ(parts.parts[2].faces.size(), marks.size());
        const auto plainRoad = [&](double x, double z) {   // a point on a cell's border: either
            bool plain = false;
            for (const double dx : {-0.01, 0.01})
                for (const double dz : {-0.01, 0.01}) {
                    const int i = CellIndex(x + dx), j = CellIndex(z + dz);
                    plain = plain || (grid.IsOpen(i, j) && !grid.trim[i][j]);
                }
            return plain;
        };
        EXPECT_TRUE(trackcheck::MarkingFaults(parts.parts[2], plainRoad).empty());
        for (const std::vector<int>& face : parts.parts[2].faces)
            EXPECT_EQ(trackcheck::KindOfFace(parts.parts[2], face), trackcheck::FaceKind::marking);
    }
    // The plain straight: the same markings turned half round.
    const PieceFaces marks = RoadMarkings(SegmentTypeGrid(1), minusX, plusX);
    std::set<std::vector<std::pair<long, long>>> seen, turned;
    for (const PieceFace& face : marks) {
        std::vector<std::pair<long, long>> corners, turnedCorners;
        for (const Point& p : face.corners) {
            corners.emplace_back(std::lround(p.x), std::lround(p.z));
            turnedCorners.emplace_back(std::lround(-p.x), std::lround(-p.z));
        }
        std::sort(corners.begin(), corners.end());
        std::sort(turnedCorners.begin(), turnedCorners.end());
        seen.insert(corners);
        turned.insert(turnedCorners);
    }
    EXPECT_EQ(marks.size(), 6u);   // two edge lines, four dashes
    EXPECT_EQ(seen, turned);
    // Moved 20 toward a wall, the edge line lies over it: refused.
    PieceFaces moved = marks;
    for (PieceFace& face : moved)
        for (Point& p : face.corners) p.z -= 20;
    const CellGrid grid = SegmentTypeGrid(1);
    const std::vector<std::string> faults = trackcheck::MarkingFaults(
        BuildExtras(moved).parts[2], [&](double x, double z) { return OverOpenCell(grid, x, z); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("off the road"), std::string::npos);
    // Lifted above what paint may be, it is ground, and the surface check holds it to collision.
    const ExtraParts lifted = BuildExtras(Moved(marks, 1, [](const PieceFace&) { return true; }));
    EXPECT_EQ(trackcheck::KindOfFace(lifted.parts[2], lifted.parts[2].faces[0]),
              trackcheck::FaceKind::ground);
}

TEST(TrackGraphs, LinksLeadStraightAheadFirstAndExitOnlyFromTheExitBorder)
{
    const std::vector<GraphNode> nodes = BuildGraph(SegmentTypeGrid(2), plusZ);   // code 4
    ASSERT_EQ(nodes.size(), 8u * 16u * 2u);
    for (const GraphNode& n : nodes) {
        ASSERT_FALSE(n.linkCodes.empty());
        const int straight = LinkCode(0, 1, n.level);
        EXPECT_EQ(n.linkCodes.front(), straight);
        if (n.j == gridSize - 1) EXPECT_EQ(n.linkCodes.size(), 1u);   // the exit link alone
        else EXPECT_EQ(n.linkCodes.size(), n.i == openingFirst || n.i == openingLast ? 4u : 6u);
    }
    EXPECT_EQ(NodeCode(0, 0, 0), 1);
    EXPECT_EQ(NodeCode(15, 0, 1), 32);
    EXPECT_EQ(NodeCode(0, 1, 0), 33);
    EXPECT_EQ(NodeCode(15, 15, 1), 512);
    EXPECT_EQ(LinkCode(1, -1, 1), 16);
}

TEST(TrackFormat, NumbersAreWrittenTheSameWayEverywhere)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{1.5, "1.5"},           {2, "2"},     {-0.0001, "0"}, {-3.25, "-3.25"},
                 {13.3333333, "13.333"}, {-80, "-80"}, {0.1, "0.1"}};
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

}   // namespace
