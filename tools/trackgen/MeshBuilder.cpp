// SPDX-License-Identifier: MIT
#include "tools/trackgen/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trackgen {

// Collects flat faces into a mesh with shared points and turns it into VRML text. AddTexturedFace
// cuts a face into triangles and hands each to AddFace, which settles the winding and gets its
// indices from PointIndex. Comparing, merging and printing all use the same step of 1/1000 unit,
// so two points that differ in the mesh also differ in the file. ValidateMesh and MeshFileText
// read the finished mesh and leave it unchanged.
Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point operator*(const Point& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double DotProduct(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed: (1,0,0) x (0,1,0) gives (0,0,1). The winding of faces and the test for turning
// corners both rest on this sign.
Point CrossProduct(const Point& a, const Point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

namespace {

// FormatNumber splits its number with a literal 1000 and three digits, so a change of this scale
// must be made there as well.
constexpr double pointScale = 1000.0;   // points are written, and merged, to 1/1000 unit

long long Rounded(double v) { return std::llround(v * pointScale); }

// Compares rounded steps, not distance: 0.0004 and 0.0006 round to 0 and 1 and count as different,
// though they lie closer together than one step.
bool SamePoint(const Point& a, const Point& b)
{
    return Rounded(a.x) == Rounded(b.x) && Rounded(a.y) == Rounded(b.y) &&
           Rounded(a.z) == Rounded(b.z);
}

// Drops only repeats that follow each other, the last corner before the first included: A B B C A
// becomes A B C. A face shrunk to one point leaves a single corner, which callers reject by size.
std::vector<Point> WithoutRepeats(const std::vector<Point>& corners)
{
    std::vector<Point> kept;
    for (const Point& p : corners)
        if (kept.empty() || !SamePoint(kept.back(), p)) kept.push_back(p);
    while (kept.size() > 1 && SamePoint(kept.front(), kept.back())) kept.pop_back();
    return kept;
}

// Needs three corners and looks at no others. The result is not of unit length: its length is
// twice the area of that first triangle, and zero if the three lie on a line.
Point FaceNormal(const std::vector<Point>& c) { return CrossProduct(c[1] - c[0], c[2] - c[0]); }

// A corner where the outline truly turns: not on the straight line through its neighbours.
bool Turns(const Point& before, const Point& corner, const Point& after, const Point& normal)
{
    // Positive only where the outline bends the same way as `normal`; a straight corner gives
    // about 0 and an inward one a negative value. The small threshold keeps rounding noise on a
    // straight edge from passing as a turn.
    return DotProduct(CrossProduct(corner - before, after - corner), normal) > 1e-6;
}

}   // namespace

int MeshBuilder::PointIndex(const Point& p)
{
    const auto key = std::make_tuple(Rounded(p.x), Rounded(p.y), Rounded(p.z));
    const auto found = pointIndex.find(key);
    if (found != pointIndex.end()) return found->second;
    const int index = int(points.size());
    // The rounded position is stored, not the one passed in, so the mesh does not depend on which
    // of several nearly equal points came first.
    points.push_back({std::get<0>(key) / pointScale, std::get<1>(key) / pointScale,
                      std::get<2>(key) / pointScale});
    pointIndex.emplace(key, index);
    return index;
}

void MeshBuilder::AddFace(std::vector<Point> corners, const Point& facing)
{
    corners = WithoutRepeats(corners);
    if (corners.size() < 3) return;
    // Only the sign counts, so `facing` may have any length and need only point roughly to the
    // seen side. A reversal turns A B C D into A D C B.
    if (DotProduct(FaceNormal(corners), facing) < 0)
        std::reverse(corners.begin() + 1, corners.end());   // keeps corner 0 first
    std::vector<int> face;
    for (const Point& p : corners) face.push_back(PointIndex(p));
    faces.push_back(face);
}

void MeshBuilder::AddTexturedFace(std::vector<Point> corners, const Point& facing)
{
    corners = WithoutRepeats(corners);
    if (corners.size() < 3) return;
    // It follows the outline's own winding, not `facing`, so outward corners pass Turns whichever
    // way the caller listed them; AddFace then winds each triangle toward `facing`.
    Point normal{0, 0, 0};   // Newell's normal: sound even where corners lie on an edge
    for (size_t k = 0; k < corners.size(); ++k) {
        const Point& a = corners[k];
        const Point& b = corners[(k + 1) % corners.size()];
        normal = normal + Point{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                                (a.x - b.x) * (a.y + b.y)};
    }
    bool allTurn = true;
    for (size_t k = 0; k < corners.size(); ++k)
        allTurn = allTurn && Turns(corners[(k + corners.size() - 1) % corners.size()], corners[k],
                                   corners[(k + 1) % corners.size()], normal);
    if (corners.size() == 3) {
        AddFace(corners, facing);
        return;
    }
    // A quad A B C D becomes A B D and C D B: each triangle's first corner is the one its
    // tile's origin goes to, and the two tiles meet along the diagonal B D.
    if (corners.size() == 4 && allTurn) {
        AddFace({corners[0], corners[1], corners[3]}, facing);
        AddFace({corners[2], corners[3], corners[1]}, facing);
        return;
    }
    // Otherwise cut off ears, the one with the shortest new diagonal first. Only a corner where
    // the outline turns makes an ear, so no triangle is a sliver along an edge that carries a
    // neighbour's corner.
    while (corners.size() > 3) {
        size_t best = corners.size();
        double bestLength = 0;
        for (size_t k = 0; k < corners.size(); ++k) {
            const Point& before = corners[(k + corners.size() - 1) % corners.size()];
            const Point& after = corners[(k + 1) % corners.size()];
            if (!Turns(before, corners[k], after, normal)) continue;
            const Point diagonal = after - before;
            const double length = DotProduct(diagonal, diagonal);
            // The margin lets the earlier corner win a tie, so rounding noise cannot change the
            // cut.
            if (best == corners.size() || length < bestLength - 1e-9) best = k, bestLength = length;
        }
        if (best == corners.size()) return;   // nothing left with an area
        // The ear's own corner goes first and so gets the tile's origin; next and previous corner
        // follow in the outline's order.
        AddFace({corners[best], corners[(best + 1) % corners.size()],
                 corners[(best + corners.size() - 1) % corners.size()]},
                facing);
        corners.erase(corners.begin() + long(best));
    }
    AddFace(corners, facing);
}

std::string FormatNumber(double value)
{
    long long scaled = std::llround(value * pointScale);
    if (scaled == 0) return "0";
    char text[64];
    // The sign is written by hand because the whole part loses it: -0.5 is -500 steps, and -500 /
    // 1000 is 0. Trimming stops at the point, so 640 goes from "640.000" to "640." to "640" and
    // keeps its own zero.
    std::snprintf(text, sizeof text, "%s%lld.%03lld", scaled < 0 ? "-" : "",
                  std::llabs(scaled) / 1000, std::llabs(scaled) % 1000);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string MeshFileText(const MeshBuilder& mesh, const std::string& comment)
{
    // `comment` lands on a single # line, so it must not contain a line break.
    std::string text = "#VRML V1.0 ascii\n# " + comment +
                       "\nSeparator {\n  Coordinate3 {\n    point [\n";
    for (const Point& p : mesh.points)
        text += "      " + FormatNumber(p.x) + " " + FormatNumber(p.y) + " " + FormatNumber(p.z) +
                ",\n";
    text += "    ]\n  }\n  IndexedFaceSet {\n    coordIndex [\n";
    for (const std::vector<int>& face : mesh.faces) {
        text += "     ";
        for (int index : face) text += " " + std::to_string(index) + ",";
        text += " -1,\n";
    }
    text += "    ]\n  }\n}\n";
    return text;
}

std::string ValidateMesh(const MeshBuilder& mesh)
{
    if (mesh.points.size() > size_t(maxMeshPoints)) return "more than 800 points";
    if (mesh.faces.size() > size_t(maxMeshFaces)) return "more than 800 faces";
    if (mesh.faces.empty()) return "no faces";
    for (const std::vector<int>& face : mesh.faces) {
        if (face.size() < 3 || face.size() > size_t(maxFaceCorners)) return "face of bad size";
        const Point n = FaceNormal(
            {mesh.points[face[0]], mesh.points[face[1]], mesh.points[face[2]]});
        // The length is twice the triangle's area, so anything below half a square unit fails:
        // legs of 1 and 1 pass, 1 and 0.9 do not.
        if (std::sqrt(DotProduct(n, n)) < 1.0) return "degenerate first triangle";
    }
    return "";
}

}   // namespace trackgen
