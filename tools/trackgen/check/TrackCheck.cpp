// SPDX-License-Identifier: MIT
// velmora-trackcheck DATA_DIR: checks the generated track content against the content rules,
// reading every file with its own readers (CheckReaders):
// - every mesh, graph and level map the game loads exists and parses;
// - meshes: 3 to 8 corners, convex, planar, no degenerate first triangle, at most 800 points
//   and faces; vehicles and the beam closed solids with outward faces; the solids of a
//   vehicle's three parts touch but never pass through each other;
// - track pieces: the visible surface agrees with the collision test (IsBlocked) run on the
//   piece's graph (heights sampled every 5 units near the road), every face seen from the free
//   side, the graph's nodes exactly the free cells the meshes show; no T-junction among the
//   faces of a piece's three parts, nor across the seam of two pieces that can join;
//   markings (flat paint just above the floor) only over road, landmarks only above the wall
//   top, as closed solids (FaceKinds); neither is part of the surface compared with collision;
// - graphs: links only to strictly closer nodes, the best first, exit links only on the exit
//   border, every exit landing on a node of every piece that can follow;
// - level maps: consistent chains, no two pieces on one square, every piece code used.
// Prints every fault and a summary; exit status 1 if any rule is broken.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tools/trackgen/check/CheckReaders.h"
#include "tools/trackgen/check/FaceKinds.h"
#include "tools/trackgen/check/Junctions.h"
#include "tools/trackgen/check/Solids.h"

namespace {

using namespace trackcheck;

std::string dataDir;
int checksRun = 0;
int faults = 0;

bool Require(bool ok, const std::string& what)
{
    ++checksRun;
    if (!ok) {
        ++faults;
        std::printf("FAULT: %s\n", what.c_str());
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// The game's file names and piece code table, as the loaders have them.

const char* const slotNames[21] = {"",
                                   "Gerade01_0",
                                   "Gerade01_90",
                                   "Kurve01_0",
                                   "Kurve01_270",
                                   "Kurve01_180",
                                   "Kurve01_90",
                                   "Kurve02_0",
                                   "Kurve02_270",
                                   "Kurve02_180",
                                   "Kurve02_90",
                                   "Kurve03_0",
                                   "Kurve03_270",
                                   "Kurve03_180",
                                   "Kurve03_90",
                                   "Gerade02_180",
                                   "Gerade02_90",
                                   "start",
                                   "ende",
                                   "Gerade02_0",
                                   "Gerade02_270"};
const int pieceCodeTypes[36] = {4,  4,  20, 2, 12, 13, 5, 15, 1, 14, 11, 6, 3, 16, 19, 2,  1, 13, 5,
                                14, 11, 12, 6, 3,  8,  9, 10, 7, 9,  10, 7, 8, 16, 19, 20, 15};
constexpr int startSlot = 17, endSlot = 18;
constexpr int startGraph = 37, endGraph = 4;

// "Meshes/Kurve01w_270.wrl" for slot 4, part "w".
std::string TrackMeshName(int slot, const std::string& part)
{
    std::string base = slotNames[slot];
    const size_t underscore = base.find('_');
    if (underscore == std::string::npos) return "Meshes/" + base + part + ".wrl";
    return "Meshes/" + base.substr(0, underscore) + part + base.substr(underscore) + ".wrl";
}

enum Side { plusX, plusZ, minusX, minusZ, noSide };
const char* const sideNames[5] = {"+x", "+z", "-x", "-z", "none"};
Side Opposite(Side s) { return s == noSide ? noSide : Side((s + 2) % 4); }
Side DirectionSide(int d)
{
    static const Side sides[4] = {plusZ, plusX, minusZ, minusX};
    return d >= 1 && d <= 4 ? sides[d - 1] : noSide;
}

// ---------------------------------------------------------------------------------------------
// Geometry helpers.

P3 Sub(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 Add(const P3& a, const P3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 Scale(const P3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross(const P3& a, const P3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const P3& a) { return std::sqrt(Dot(a, a)); }

// The normal the game's reader stores: the unit vector of (P1 - P0) x (P2 - P0). The
// renderer shows a face when the eye lies on the side it points to (FacesViewer).
P3 FaceNormal(const CheckMesh& m, const std::vector<int>& f)
{
    const P3 n = Cross(Sub(m.points[f[1]], m.points[f[0]]), Sub(m.points[f[2]], m.points[f[0]]));
    return Scale(n, 1.0 / Length(n));
}

P3 FaceCentroid(const CheckMesh& m, const std::vector<int>& f)
{
    P3 c{0, 0, 0};
    for (int k : f) c = Add(c, m.points[k]);
    return Scale(c, 1.0 / double(f.size()));
}

// Faces of 3 to 8 corners, distinct, convex, planar, with a sound first triangle.
void CheckFaces(const std::string& name, const CheckMesh& m, double longestEdge)
{
    Require(m.points.size() <= 800 && m.faces.size() <= 800,
            name + ": more than 800 points or faces");
    Require(!m.faces.empty(), name + ": no faces");
    for (size_t k = 0; k < m.faces.size(); ++k) {
        const std::vector<int>& f = m.faces[k];
        const std::string where = name + " face " + std::to_string(k);
        if (!Require(f.size() >= 3 && f.size() <= 8, where + ": not 3 to 8 corners")) continue;
        Require(std::set<int>(f.begin(), f.end()).size() == f.size(), where + ": repeated corner");
        const P3 raw = Cross(Sub(m.points[f[1]], m.points[f[0]]),
                             Sub(m.points[f[2]], m.points[f[0]]));
        if (!Require(Length(raw) > 0.1, where + ": degenerate first triangle")) continue;
        const P3 n = FaceNormal(m, f);
        bool planar = true, convex = true;
        for (size_t c = 0; c < f.size(); ++c) {
            const P3& a = m.points[f[c]];
            const P3& b = m.points[f[(c + 1) % f.size()]];
            const P3& d = m.points[f[(c + 2) % f.size()]];
            planar = planar && std::fabs(Dot(Sub(a, m.points[f[0]]), n)) < 0.01;
            convex = convex && Dot(Cross(Sub(b, a), Sub(d, b)), n) > 1e-6;
            if (longestEdge > 0)
                Require(Length(Sub(b, a)) <= longestEdge,
                        where + ": edge longer than " + std::to_string(int(longestEdge)));
        }
        Require(planar, where + ": not planar");
        Require(convex, where + ": not convex");
    }
}

// A closed solid: every edge used once in each direction, outward faces (positive volume).
void CheckClosedSolid(const std::string& name, const CheckMesh& m)
{
    std::map<std::tuple<long, long, long>, int> canonical;
    std::vector<int> id(m.points.size());
    for (size_t k = 0; k < m.points.size(); ++k) {
        const P3& p = m.points[k];
        const auto key = std::make_tuple(std::lround(p.x * 1000), std::lround(p.y * 1000),
                                         std::lround(p.z * 1000));
        id[k] = canonical.emplace(key, int(canonical.size())).first->second;
    }
    std::map<std::pair<int, int>, int> edges;
    double volume = 0;
    for (const std::vector<int>& f : m.faces) {
        for (size_t c = 0; c < f.size(); ++c) ++edges[{id[f[c]], id[f[(c + 1) % f.size()]]}];
        for (size_t c = 1; c + 1 < f.size(); ++c)
            volume += Dot(m.points[f[0]], Cross(m.points[f[c]], m.points[f[c + 1]])) / 6.0;
    }
    bool closed = true;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        closed = closed && count == 1 && reverse != edges.end() && reverse->second == 1;
    }
    Require(closed, name + ": not a closed solid with consistently wound faces");
    Require(volume > 0, name + ": faces point inward");
}

// ---------------------------------------------------------------------------------------------
// Graphs: node lookup and the collision test, IsBlocked and IsNeighbourOpen.

struct Graph {
    int file = 0;
    std::vector<CheckNode> nodes;
    std::map<std::tuple<int, int, int>, int> index;   // (x, z, y) -> first node
    Side entry = noSide, exit = noSide;
    bool Has(int x, int z, int y) const { return index.count({x, z, y}) > 0; }
    int Find(int x, int z, int y) const
    {
        const auto it = index.find({x, z, y});
        return it == index.end() ? -1 : it->second;
    }
};

bool IsNeighbourOpen(const Graph& g, int x, int z)
{
    if (x == 340 || x == -340) return z == 60 || z == -60;
    if (z == 340 || z == -340) return x == 60 || x == -60;
    return g.Has(x, z, 20);
}

bool IsBlocked(const Graph& g, double x, double z, double y)
{
    const int cx = 40 * (int(std::trunc(x + 319)) / 40) - 300;
    const int cz = 40 * (int(std::trunc(z + 319)) / 40) - 300;
    const int cy = 40 * (int(std::trunc(y - 1)) / 40) + 20;
    if (cx > 320 || cx < -320 || cz > 320 || cz < -320) return false;
    if (g.Has(cx, cz, cy)) return false;
    const double dx = x - cx, dz = z - cz;
    const double mS = IsNeighbourOpen(g, cx, cz - 40) ? 0.5 * y : 0;
    const double mW = IsNeighbourOpen(g, cx - 40, cz) ? 0.5 * y : 0;
    const double mN = IsNeighbourOpen(g, cx, cz + 40) ? 0.5 * y : 0;
    const double mE = IsNeighbourOpen(g, cx + 40, cz) ? 0.5 * y : 0;
    return -20 + mS < dz && dz < 20 - mN && -20 + mW < dx && dx < 20 - mE;
}

// ---------------------------------------------------------------------------------------------
// Track pieces: meshes against the graph.

// A face that is not vertical, seen from above: its corners, plane and bounding box.
struct TopFace {
    std::vector<P3> corners;
    P3 normal;
    double minX, maxX, minZ, maxZ;
};

struct PieceMeshes {
    CheckMesh parts[3];   // plain, w, g
    std::vector<TopFace> top;
    void CollectTopFaces()
    {
        for (const CheckMesh& m : parts)
            for (const std::vector<int>& f : m.faces) {
                TopFace t{{}, FaceNormal(m, f), 1e9, -1e9, 1e9, -1e9};
                if (std::fabs(t.normal.y) < 1e-6 || KindOfFace(m, f) == FaceKind::marking ||
                    KindOfFace(m, f) == FaceKind::landmark)
                    continue;
                for (int k : f) {
                    const P3& p = m.points[k];
                    t.corners.push_back(p);
                    t.minX = std::min(t.minX, p.x), t.maxX = std::max(t.maxX, p.x);
                    t.minZ = std::min(t.minZ, p.z), t.maxZ = std::max(t.maxZ, p.z);
                }
                top.push_back(t);
            }
    }
};

// Height above the floor of the highest face over (x, z), or the wall top 80 where no face is.
double SurfaceHeight(const PieceMeshes& piece, double x, double z)
{
    double best = -1;
    bool found = false;
    for (const TopFace& t : piece.top) {
        if (x < t.minX - 1e-9 || x > t.maxX + 1e-9 || z < t.minZ - 1e-9 || z > t.maxZ + 1e-9)
            continue;
        bool inside = true;
        const double sign = t.normal.y > 0 ? 1 : -1;
        for (size_t c = 0; c < t.corners.size() && inside; ++c) {
            const P3& a = t.corners[c];
            const P3& b = t.corners[(c + 1) % t.corners.size()];
            // Seen from above, a face wound with its normal up runs counter-clockwise in
            // (z, x); the point must lie on the inner side of every edge.
            const double side = (b.z - a.z) * (x - a.x) - (b.x - a.x) * (z - a.z);
            inside = side * sign >= -1e-9;
        }
        if (!inside) continue;
        const P3& p0 = t.corners[0];
        const double y = p0.y - (t.normal.x * (x - p0.x) + t.normal.z * (z - p0.z)) / t.normal.y;
        best = found ? std::max(best, y + 80) : y + 80;
        found = true;
    }
    return found ? best : 80.0;
}

bool NearRoad(const Graph& g, double x, double z, double reach)
{
    for (const CheckNode& n : g.nodes) {
        if (n.y != 20) continue;
        const double dx = std::max(0.0, std::fabs(x - n.x) - 20);
        const double dz = std::max(0.0, std::fabs(z - n.z) - 20);
        if (dx * dx + dz * dz <= reach * reach) return true;
    }
    return false;
}

// Wherever the race events test a point (the corners of the player's 40 x 40
// square and of the square 5 units ahead, at most 40 units beyond the road at the player's
// highest point, 70, where a wall stands 35 units back), a point at height h (0.5 to 69.5) is
// blocked by IsBlocked exactly when it lies below the visible surface, but for 1 unit of
// tolerance.
void CheckSurfaceAgainstCollision(const std::string& name, const PieceMeshes& piece, const Graph& g)
{
    const double reach = 40;
    int mismatches = 0;
    std::string first;
    for (int a = 0; a < 128; ++a)
        for (int b = 0; b < 128; ++b) {
            const double x = -317.5 + 5 * a, z = -317.5 + 5 * b;
            if (!NearRoad(g, x, z, reach)) continue;
            const double surface = SurfaceHeight(piece, x, z);
            for (double h = 0.5; h < 70; h += 1) {
                if (std::fabs(h - surface) <= 1.01) continue;
                if (IsBlocked(g, x, z, h) != (h < surface) && mismatches++ == 0)
                    first = "at x " + std::to_string(x) + " z " + std::to_string(z) + " height " +
                            std::to_string(h) + " (surface " + std::to_string(surface) + ")";
            }
        }
    Require(mismatches == 0, name + ": visible surface and collision disagree " +
                                 std::to_string(mismatches) + " times, first " + first);
}

// IsBlocked measures a point against the cell it falls in, whose range is shifted by 1 unit
// against the cell's square (c - 19 up to c + 21); in the last unit, inside its
// range but outside its square, a point is never blocked. These slivers lie inside solid
// walls, where no vehicle comes, so test points avoid them.
bool InSliver(double v)
{
    const double offset = std::fmod(v + 280 + 4000, 40.0);
    return offset < 1.0;
}

// The end piece's far half (z above 160) is the one place where the picture may show more
// than the collision test: the wall that closes the course beyond the finish line. The player
// never reaches it (the race ends on the finish line, z = 0) and the opponents stop before it
// (their run-out ends three waypoints past the line); the end piece shares its graph with the
// plain straights, so the graph cannot show the wall.
constexpr double endPieceFarHalf = 160;

// Every face is seen from the free side: a little in front of its centre is free, a little
// behind solid (or below the floor); on the end piece, but for the closing wall in its far half.
// Landmarks stand above everything the collision test knows: their faces are checked as closed
// solids instead (LandmarkFaults).
void CheckTrackWinding(const std::string& name, const CheckMesh& m, const Graph& g, bool endPiece)
{
    auto free = [&](const P3& p) {
        const double h = p.y + 80;
        if (h <= 0) return false;
        return h > 80 || !IsBlocked(g, p.x, p.z, h);
    };
    int wrong = 0;
    std::string first;
    for (const std::vector<int>& f : m.faces) {
        const P3 c = FaceCentroid(m, f), n = FaceNormal(m, f);
        if (KindOfFace(m, f) == FaceKind::landmark) continue;
        if (endPiece && c.z > endPieceFarHalf && n.z < -0.999) continue;
        for (double offset : {1.5, 1.25, 2.0, 0.75, 2.5}) {
            const P3 front = Add(c, Scale(n, offset)), back = Sub(c, Scale(n, offset));
            if (InSliver(front.x) || InSliver(front.z) || InSliver(back.x) || InSliver(back.z))
                continue;
            if ((!free(front) || free(back)) && wrong++ == 0)
                first = "centre " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                        std::to_string(c.z);
            break;
        }
    }
    Require(wrong == 0, name + ": " + std::to_string(wrong) +
                            " faces not seen from the free side, first " + first);
}

// The graph's nodes are exactly the free cells the meshes show: road (height 0) at the centre
// means a node at both levels, a pyramid (40 at the centre, 10 at 15 units off it on every
// side) a node at the upper level only, anything else no node.
void CheckCellsAgainstNodes(const std::string& name, const PieceMeshes& piece, const Graph& g)
{
    int wrong = 0;
    std::string first;
    for (int x = -300; x <= 300; x += 40)
        for (int z = -300; z <= 300; z += 40) {
            const double centre = SurfaceHeight(piece, x, z);
            bool pyramid = std::fabs(centre - 40) < 0.01;
            for (const auto& [ox, oz] : {std::pair{15, 0}, {-15, 0}, {0, 15}, {0, -15}})
                pyramid = pyramid && std::fabs(SurfaceHeight(piece, x + ox, z + oz) - 10) < 0.01;
            const bool road = std::fabs(centre) < 0.01;
            const bool lower = road, upper = road || pyramid;
            if ((g.Has(x, z, 20) != lower || g.Has(x, z, 60) != upper) && wrong++ == 0)
                first = "cell " + std::to_string(x) + "," + std::to_string(z);
        }
    Require(wrong == 0, name + ": graph " + std::to_string(g.file) +
                            " nodes differ from the free cells in " + std::to_string(wrong) +
                            " cells, first " + first);
}

// Where two faces share a stretch of edge they share its end corners, across all three parts.
void CheckPieceJunctions(const std::string& name, const PieceMeshes& piece)
{
    std::vector<CornerList> faces;
    for (const CheckMesh& m : piece.parts) {
        const std::vector<CornerList> partFaces = MeshFaces(m, {0, 0, 0});
        faces.insert(faces.end(), partFaces.begin(), partFaces.end());
    }
    const std::vector<Junction> found = FindJunctions(faces);
    Require(found.empty(), name + ": " + std::to_string(found.size()) + " T-junctions, first " +
                               (found.empty() ? "" : DescribeJunction(found.front())));
}

// The rule for each kind of face the collision test cannot show, with the number of faults and
// the first.
void RequireNone(const std::vector<std::string>& faults, const std::string& name,
                 const std::string& rule)
{
    Require(faults.empty(), name + ": " + std::to_string(faults.size()) + " " + rule +
                                (faults.empty() ? "" : ", first: " + faults.front()));
}

// Markings over road (the floor where IsBlocked finds nothing just above it); landmarks above
// the wall top, closed and apart.
void CheckMarkingsAndLandmarks(const std::string& name, const PieceMeshes& piece, const Graph& g)
{
    std::vector<std::string> offRoad;
    for (const CheckMesh& m : piece.parts) {
        const std::vector<std::string> found = MarkingFaults(
            m, [&](double x, double z) { return !IsBlocked(g, x, z, 0.5); });
        offRoad.insert(offRoad.end(), found.begin(), found.end());
    }
    RequireNone(offRoad, name, "markings off the road");
    RequireNone(LandmarkFaults({&piece.parts[0], &piece.parts[1], &piece.parts[2]}), name,
                "faults of the faces above the flyable band");
}

PieceMeshes pieces[21];   // by slot, as read by CheckTrackPiece
Side pieceSides[21][2];   // the sides each slot opens to (twice the same for the start)

void CheckTrackPiece(int slot, const Graph& g)
{
    const std::string name = slotNames[slot];
    PieceMeshes& piece = pieces[slot];
    const char* const parts[3] = {"", "w", "g"};
    // Textured faces keep their tile on sides of 40 to 160 units: the road's triangles are half
    // squares of up to 160 (a diagonal of 226), the walls' bands up to 160 long and 72 up the
    // slope (a diagonal of 176); trim is flat colour.
    const double longestEdges[3] = {227.0, 177.0, 0.0};
    for (int p = 0; p < 3; ++p) {
        const std::string file = TrackMeshName(slot, parts[p]);
        if (!Require(ReadMesh(dataDir + "/" + file, &piece.parts[p]) == 0,
                     file + ": does not load"))
            return;
        CheckFaces(file, piece.parts[p], longestEdges[p]);
        bool inSquare = true;
        for (const P3& q : piece.parts[p].points)
            inSquare = inSquare && std::fabs(q.x) <= 320 && std::fabs(q.z) <= 320 && q.y >= -80 &&
                       q.y <= landmarkCeiling - 80;
        Require(inSquare, file + ": points outside the piece's square or height range");
        CheckTrackWinding(file, piece.parts[p], g, slot == endSlot);
    }
    for (const std::vector<int>& f : piece.parts[0].faces) {
        const P3 n = FaceNormal(piece.parts[0], f);
        Require(n.y > 0.999 && std::fabs(piece.parts[0].points[f[0]].y + 80) < 1e-9,
                TrackMeshName(slot, "") + ": a road face is not floor facing up");
    }
    CheckMarkingsAndLandmarks(name, piece, g);
    piece.CollectTopFaces();
    CheckSurfaceAgainstCollision(name, piece, g);
    CheckCellsAgainstNodes(name, piece, g);
    CheckPieceJunctions(name, piece);
}

// The faces of a piece's three parts that have an edge in the plane of its border on `side`,
// the piece's centre moved to `centre`.
bool OnPieceBorder(const P3& p, Side side, const P3& centre)
{
    const double across = side == plusX || side == minusX ? p.x - centre.x : p.z - centre.z;
    return std::fabs(across - (side == plusX || side == plusZ ? 320 : -320)) < 1e-3;
}

std::vector<CornerList> SeamFaces(const PieceMeshes& piece, Side side, const P3& centre)
{
    std::vector<CornerList> seam;
    for (const CheckMesh& m : piece.parts)
        for (const CornerList& face : MeshFaces(m, centre))
            for (size_t k = 0; k < face.size(); ++k)
                if (OnPieceBorder(face[k], side, centre) &&
                    OnPieceBorder(face[(k + 1) % face.size()], side, centre)) {
                    seam.push_back(face);
                    break;
                }
    return seam;
}

// Every pair of pieces that can be laid one after the other: the faces along their shared
// border have no T-junction between them.
void CheckSeams()
{
    int broken = 0;
    std::string first;
    for (int a = 1; a <= 20; ++a)
        for (int s = 0; s < 2; ++s) {
            const Side side = pieceSides[a][s];
            if (side == noSide || (s == 1 && side == pieceSides[a][0])) continue;
            const P3 next{side == plusX    ? 640.0
                          : side == minusX ? -640.0
                                           : 0.0,
                          0,
                          side == plusZ    ? 640.0
                          : side == minusZ ? -640.0
                                           : 0.0};
            for (int b = 1; b <= 20; ++b) {
                if (pieceSides[b][0] != Opposite(side) && pieceSides[b][1] != Opposite(side))
                    continue;
                std::vector<CornerList> faces = SeamFaces(pieces[a], side, {0, 0, 0});
                const std::vector<CornerList> other = SeamFaces(pieces[b], Opposite(side), next);
                faces.insert(faces.end(), other.begin(), other.end());
                // Junctions inside one piece are that piece's fault, reported above.
                std::vector<Junction> found;
                for (const Junction& j : FindJunctions(faces))
                    if (OnPieceBorder(j.corner, side, {0, 0, 0})) found.push_back(j);
                if (!found.empty() && broken++ == 0)
                    first = std::string(slotNames[a]) + " and " + slotNames[b] + " on " +
                            sideNames[side] + ": " + DescribeJunction(found.front());
            }
        }
    Require(broken == 0,
            std::to_string(broken) + " seams between pieces with T-junctions, first " + first);
}

// ---------------------------------------------------------------------------------------------
// Graphs on their own.

bool OnBorder(Side s, int x, int z)
{
    switch (s) {
        case plusX: return x == 300;
        case plusZ: return z == 300;
        case minusX: return x == -300;
        case minusZ: return z == -300;
        default: return false;
    }
}

// The side an opponent leaves by from node (x, z), in ChooseNextWaypoint's order of tests.
Side LeavingSide(int x, int z)
{
    if (x == 300) return plusX;
    if (x == -300) return minusX;
    if (z == 300) return plusZ;
    if (z == -300) return minusZ;
    return noSide;
}

bool LoadGraph(int file, Graph* g)
{
    g->file = file;
    const std::string name = "courses/kursini" + std::to_string(file) + ".tki";
    const std::string fault = ReadGraph(dataDir + "/" + name, &g->nodes);
    if (!Require(fault.empty(), name + ": " + fault)) return false;
    for (size_t k = 0; k < g->nodes.size(); ++k) {
        const CheckNode& n = g->nodes[k];
        Require(g->index.emplace(std::make_tuple(n.x, n.z, n.y), int(k)).second,
                name + ": two nodes at one position");
    }
    return true;
}

// Exit links, the exit and entry sides, the border openings.
void CheckGraphSides(const std::string& name, Graph* g)
{
    std::set<Side> exits;
    for (const CheckNode& n : g->nodes)
        for (int code : n.linkCodes) {
            int x, z, y;
            LinkTarget(n, code, &x, &z, &y);
            const bool inside = std::abs(x) <= 300 && std::abs(z) <= 300;
            if (inside) {
                Require(g->Has(x, z, y), name + ": a link inside the square leads to no node");
                continue;
            }
            const Side crossed = x > 300 ? plusX : x < -300 ? minusX : z > 300 ? plusZ : minusZ;
            Require(
                (std::abs(x) > 300) + (std::abs(z) > 300) == 1 && LeavingSide(n.x, n.z) == crossed,
                name + ": an exit link that does not step straight off the border it starts on");
            exits.insert(crossed);
        }
    if (!Require(exits.size() == 1, name + ": exit links do not all cross one side")) return;
    g->exit = *exits.begin();
    for (const CheckNode& n : g->nodes) {
        bool hasExit = false;
        for (int code : n.linkCodes) {
            int x, z, y;
            LinkTarget(n, code, &x, &z, &y);
            hasExit = hasExit || std::abs(x) > 300 || std::abs(z) > 300;
        }
        Require(hasExit == OnBorder(g->exit, n.x, n.z),
                name + ": exit links missing on the exit border or present elsewhere");
    }
    for (int s = 0; s < 4; ++s) {
        int borderNodes = 0, central = 0;
        for (const CheckNode& n : g->nodes)
            if (OnBorder(Side(s), n.x, n.z)) {
                ++borderNodes;
                central += std::abs(s % 2 == 0 ? n.z : n.x) <= 140;
            }
        if (borderNodes == 0) continue;
        Require(borderNodes == 16 && central == 16,
                name + ": side " + sideNames[s] +
                    " does not open exactly the 8 central cells at both levels");
        if (Side(s) != g->exit) {
            Require(g->entry == noSide, name + ": more than one entry side");
            g->entry = Side(s);
        }
    }
}

// Distances to the exit border: 2 per straight step, 3 per diagonal one, 2 more for a change
// of level; a diagonal step needs both cells beside it free (open ones at the lower level).
struct Moves {
    const Graph& g;
    bool Open(int x, int z) const { return g.Has(x, z, 20); }
    bool Free(int x, int z) const { return g.Has(x, z, 20) || g.Has(x, z, 60); }
    int Cost(const CheckNode& a, const CheckNode& b) const
    {   // -1: not a move
        const int dx = b.x - a.x, dz = b.z - a.z;
        if (std::abs(dx) > 40 || std::abs(dz) > 40 || (dx == 0 && dz == 0)) return -1;
        if (dx != 0 && dz != 0) {
            if (!Free(a.x + dx, a.z) || !Free(a.x, a.z + dz)) return -1;
            if (std::min(a.y, b.y) == 20 && (!Open(a.x + dx, a.z) || !Open(a.x, a.z + dz)))
                return -1;
        }
        return (dx != 0 && dz != 0 ? 3 : 2) + (a.y != b.y ? 2 : 0);
    }
};

std::vector<int> ExitDistances(const Graph& g)
{
    const Moves moves{g};
    std::vector<int> d(g.nodes.size(), INT_MAX);
    for (size_t k = 0; k < g.nodes.size(); ++k)
        if (OnBorder(g.exit, g.nodes[k].x, g.nodes[k].z)) d[k] = 0;
    for (bool changed = true; changed;) {   // Bellman-Ford: small graphs, plain code
        changed = false;
        for (size_t a = 0; a < g.nodes.size(); ++a)
            for (size_t b = 0; b < g.nodes.size(); ++b) {
                const int cost = moves.Cost(g.nodes[a], g.nodes[b]);
                if (cost < 0 || d[b] == INT_MAX || d[b] + cost >= d[a]) continue;
                d[a] = d[b] + cost;
                changed = true;
            }
    }
    return d;
}

void CheckGraphLinks(const std::string& name, const Graph& g)
{
    const Moves moves{g};
    const std::vector<int> d = ExitDistances(g);
    int unreachable = 0, badLinks = 0, notBestFirst = 0, empty = 0;
    for (size_t k = 0; k < g.nodes.size(); ++k) {
        const CheckNode& n = g.nodes[k];
        unreachable += d[k] == INT_MAX;
        empty += n.linkCodes.empty();
        if (OnBorder(g.exit, n.x, n.z) || d[k] == INT_MAX) continue;
        for (size_t l = 0; l < n.linkCodes.size(); ++l) {
            int x, z, y;
            LinkTarget(n, n.linkCodes[l], &x, &z, &y);
            const int t = g.Find(x, z, y);
            if (t < 0) continue;   // reported by CheckGraphSides
            const int cost = moves.Cost(n, g.nodes[t]);
            badLinks += cost < 0 || d[t] >= d[k];
            if (l == 0) notBestFirst += cost < 0 || d[t] + cost != d[k];
        }
    }
    Require(unreachable == 0,
            name + ": " + std::to_string(unreachable) + " nodes cannot reach the exit");
    Require(empty == 0, name + ": " + std::to_string(empty) + " nodes without links");
    Require(badLinks == 0,
            name + ": " + std::to_string(badLinks) + " links not strictly toward the exit");
    Require(notBestFirst == 0, name + ": " + std::to_string(notBestFirst) +
                                   " nodes whose first link is not on a shortest way");
}

// ---------------------------------------------------------------------------------------------
// The whole content.

std::vector<Graph> graphs(38);   // by file number 1..37

void CheckGraphFacts()
{
    auto fact = [](int code, Side entry, Side exit) {
        Require(graphs[code].entry == entry && graphs[code].exit == exit,
                "piece code " + std::to_string(code) + " does not run from " + sideNames[entry] +
                    " to " + sideNames[exit] + " as the level loader requires");
    };
    fact(4, minusZ, plusZ);
    fact(16, plusZ, minusZ);
    fact(2, minusZ, plusX);
    fact(1, plusX, minusZ);
    fact(23, minusX, plusZ);
    fact(12, plusZ, minusX);
    Require(graphs[startGraph].entry == noSide && graphs[startGraph].exit == plusZ,
            "the start graph does not lead toward +z from a closed back");
    // The two codes of a type: the same cells, travelled both ways.
    for (int a = 1; a <= 36; ++a)
        for (int b = a + 1; b <= 36; ++b) {
            if (pieceCodeTypes[a - 1] != pieceCodeTypes[b - 1]) continue;
            std::set<std::tuple<int, int, int>> na, nb;
            for (const auto& [key, k] : graphs[a].index) na.insert(key);
            for (const auto& [key, k] : graphs[b].index) nb.insert(key);
            Require(
                na == nb && graphs[a].entry == graphs[b].exit && graphs[a].exit == graphs[b].entry,
                "piece codes " + std::to_string(a) + " and " + std::to_string(b) +
                    " are not one piece travelled both ways");
        }
}

// One rotation convention for all: the rotation suffix turns the sides of the piece at 0.
void CheckRotationConvention()
{
    std::map<int, std::set<Side>> slotSides;
    for (int code = 1; code <= 36; ++code)
        slotSides[pieceCodeTypes[code - 1]] = {graphs[code].entry, graphs[code].exit};
    bool anyWorks = false;
    for (int sense : {1, 3}) {   // counter-clockwise (+x to +z) or clockwise
        bool works = true;
        for (int slot = 1; slot <= 20; ++slot) {
            if (slot == startSlot || slot == endSlot) continue;
            const std::string base = slotNames[slot];
            const std::string family = base.substr(0, base.find('_'));
            const int turns = std::stoi(base.substr(base.find('_') + 1)) / 90;
            for (int zero = 1; zero <= 20; ++zero)
                if (std::string(slotNames[zero]) == family + "_0") {
                    std::set<Side> turned;
                    for (Side s : slotSides[zero]) turned.insert(Side((s + sense * turns) % 4));
                    works = works && turned == slotSides[slot];
                }
        }
        anyWorks = anyWorks || works;
    }
    Require(anyWorks, "the rotation suffixes do not follow one rotation convention");
}

// Every exit lands on a node of every piece that can follow (ChooseNextWaypoint: same level, the cell
// across the border).
void CheckExitsLand()
{
    for (int file = 1; file <= 37; ++file) {
        const Graph& g = graphs[file];
        for (const CheckNode& n : g.nodes) {
            if (!OnBorder(g.exit, n.x, n.z)) continue;
            int x = n.x, z = n.z;
            (g.exit == plusX || g.exit == minusX ? x : z) *= -1;
            for (int next = 1; next <= 36; ++next)
                if (graphs[next].entry == Opposite(g.exit))
                    Require(graphs[next].Has(x, z, n.y),
                            "an exit of graph " + std::to_string(file) +
                                " lands on no node of graph " + std::to_string(next));
        }
    }
}

void CheckStartGraph()
{
    const Graph& g = graphs[startGraph];
    const int places[][3] = {{-20, 260, 20}, {-20, 300, 20}, {-60, 180, 60}, {-60, 220, 60},
                             {-20, 180, 20}, {-20, 220, 20}, {-60, 260, 60}, {-60, 300, 60},
                             {-20, 100, 20}, {-20, 140, 20}, {-60, 100, 60}, {-60, 140, 60}};
    for (const auto& p : places)
        Require(g.Has(p[0], p[1], p[2]), "the start graph lacks the grid node " +
                                             std::to_string(p[0]) + "," + std::to_string(p[1]) +
                                             "," + std::to_string(p[2]));
    for (double h : {1.0, 20.0, 70.0})
        for (const auto& [x, z] :
             {std::pair{20.0, -20.0}, {20.0, 20.0}, {-20.0, 20.0}, {-20.0, -20.0}})
            Require(!IsBlocked(g, x, z, h), "the player's start square is blocked");
}

// The solids of one vehicle's three parts, the same part or not, touch but never overlap by
// more than 1/100 unit.
void CheckVehicleSolids(int design, const std::vector<Solid>& solids)
{
    int overlapping = 0;
    double deepest = 0;
    for (size_t a = 0; a < solids.size(); ++a)
        for (size_t b = a + 1; b < solids.size(); ++b) {
            const double depth = OverlapDepth(solids[a], solids[b]);
            overlapping += depth > 0.01;
            deepest = std::max(deepest, depth);
        }
    Require(overlapping == 0, "vehicle Enemy" + std::to_string(design) + ": " +
                                  std::to_string(overlapping) +
                                  " pairs of parts pass through each other, up to " +
                                  std::to_string(deepest) + " units deep");
}

void CheckVehicles()
{
    std::vector<std::vector<P3>> bodies;
    for (int n = 1; n <= 4; ++n) {
        std::vector<Solid> solids;
        for (const char* part : {"b", "w", "a"}) {
            const std::string file = "Meshes/Enemy" + std::to_string(n) + part + ".wrl";
            CheckMesh m;
            if (!Require(ReadMesh(dataDir + "/" + file, &m) == 0, file + ": does not load"))
                continue;
            CheckFaces(file, m, 0);
            CheckClosedSolid(file, m);
            bool fits = true;
            for (const P3& p : m.points)
                fits = fits && std::fabs(p.x) <= 20 && std::fabs(p.y) <= 15 && std::fabs(p.z) <= 23;
            Require(fits, file + ": larger than a vehicle of about 40 units");
            if (std::string(part) == "b") bodies.push_back(m.points);
            const std::vector<Solid> partSolids = SplitSolids(m);
            solids.insert(solids.end(), partSolids.begin(), partSolids.end());
        }
        CheckVehicleSolids(n, solids);
    }
    for (size_t a = 0; a < bodies.size(); ++a)
        for (size_t b = a + 1; b < bodies.size(); ++b)
            Require(bodies[a].size() != bodies[b].size() ||
                        !std::equal(bodies[a].begin(), bodies[a].end(), bodies[b].begin(),
                                    [](const P3& p, const P3& q) {
                                        return p.x == q.x && p.y == q.y && p.z == q.z;
                                    }),
                    "two vehicle designs share their body");
}

void CheckBeam()
{
    const std::string file = "Meshes/Balken.wrl";
    CheckMesh m;
    if (!Require(ReadMesh(dataDir + "/" + file, &m) == 0, file + ": does not load")) return;
    CheckFaces(file, m, 90);
    CheckClosedSolid(file, m);
    bool clear = true;
    for (const P3& p : m.points) clear = clear && (std::fabs(p.x) >= 196 || p.y > -10);
    Require(clear, file + ": the beam reaches below the player's highest point over the road");
}

void CheckLevels()
{
    std::set<int> used;
    size_t previousLength = 0;
    for (int level = 1; level <= 5; ++level) {
        const std::string name = "levels/levelmap" + std::to_string(level) + ".lvl";
        std::vector<CheckEntry> entries;
        const std::string fault = ReadLevel(dataDir + "/" + name, &entries);
        if (!Require(fault.empty(), name + ": " + fault)) continue;
        Require(entries.size() > previousLength, name + ": not longer than the level before");
        previousLength = entries.size();
        Require(!entries.empty() && entries[0].direction == 1,
                name + ": does not start with direction 1");
        std::set<std::pair<int, int>> squares{{0, 0}};
        int x = 0, z = 0;
        Side exit = plusZ;
        bool chain = true, apart = true;
        for (const CheckEntry& e : entries) {
            const Side step = DirectionSide(e.direction);
            if (!Require(step != noSide && e.code >= 1 && e.code <= 36,
                         name + ": a code out of range"))
                return;
            used.insert(e.code);
            chain = chain && step == exit && graphs[e.code].entry == Opposite(step);
            x += step == plusX ? 1 : step == minusX ? -1 : 0;
            z += step == plusZ ? 1 : step == minusZ ? -1 : 0;
            apart = apart && squares.insert({x, z}).second;
            exit = graphs[e.code].exit;
        }
        apart = apart && squares.insert({x, z + 1}).second;   // the end piece
        Require(chain,
                name + ": a piece is not entered from the side the one before leaves toward");
        Require(apart, name + ": two pieces on one square");
        Require(exit == plusZ, name + ": the last piece does not leave toward +z");
    }
    Require(used.size() == 36, "the five levels do not use every piece code (" +
                                   std::to_string(used.size()) + " used)");
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-trackcheck DATA_DIR\n");
        return 2;
    }
    dataDir = argv[1];
    bool graphsRead = true;
    for (int file = 1; file <= 37; ++file) {
        if (!LoadGraph(file, &graphs[file])) {
            graphsRead = false;
            continue;
        }
        const std::string name = "courses/kursini" + std::to_string(file) + ".tki";
        CheckGraphSides(name, &graphs[file]);
        if (graphs[file].exit != noSide) CheckGraphLinks(name, graphs[file]);
    }
    if (graphsRead) {
        CheckGraphFacts();
        CheckRotationConvention();
        CheckExitsLand();
        CheckStartGraph();
        for (int slot = 1; slot <= 20; ++slot) {
            int file = slot == startSlot ? startGraph : slot == endSlot ? endGraph : 0;
            for (int code = 1; code <= 36 && file == 0; ++code)
                if (pieceCodeTypes[code - 1] == slot) file = code;
            pieceSides[slot][0] = graphs[file].entry == noSide ? graphs[file].exit
                                                               : graphs[file].entry;
            pieceSides[slot][1] = graphs[file].exit;
            CheckTrackPiece(slot, graphs[file]);
        }
        CheckSeams();
        CheckLevels();
    }
    CheckVehicles();
    CheckBeam();
    std::printf("velmora-trackcheck: %d checks, %d faults\n", checksRun, faults);
    return faults == 0 ? 0 : 1;
}
