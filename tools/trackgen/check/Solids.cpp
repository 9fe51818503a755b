// SPDX-License-Identifier: MIT
#include "tools/trackgen/check/Solids.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

namespace trackcheck {

namespace {

// Splits a mesh into its connected solids and measures how far two convex solids reach into each
// other. SplitSolids gives corners at one position one id, merges the ids of each face in a
// union-find and gathers the faces by root. OverlapDepth is a separating-axis test: the least
// shadow overlap over its axes is the depth, so a single axis with a gap proves the solids apart.
P3 Minus(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot3(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross3(const P3& a, const P3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A root is its own parent; each step hangs k on its grandparent, which shortens later climbs.
int Root(std::vector<int>& parent, int k)
{
    while (parent[size_t(k)] != k) k = parent[size_t(k)] = parent[size_t(parent[size_t(k)])];
    return k;
}

std::vector<P3> EdgeDirections(const Solid& s)
{
    std::vector<P3> directions;
    for (const CornerList& face : s.faces)
        for (size_t k = 0; k < face.size(); ++k)
            directions.push_back(Minus(face[(k + 1) % face.size()], face[k]));
    return directions;
}

std::vector<P3> FaceNormals(const Solid& s)
{
    std::vector<P3> normals;
    for (const CornerList& face : s.faces)
        normals.push_back(Cross3(Minus(face[1], face[0]), Minus(face[2], face[0])));
    return normals;
}

// The overlap of the two solids' shadows on `axis`, in units along it.
double ShadowOverlap(const Solid& a, const Solid& b, const P3& axis)
{
    const double length = std::sqrt(Dot3(axis, axis));
    double aMin = 1e30, aMax = -1e30, bMin = 1e30, bMax = -1e30;
    for (const P3& p : a.corners)
        aMin = std::min(aMin, Dot3(p, axis)), aMax = std::max(aMax, Dot3(p, axis));
    for (const P3& p : b.corners)
        bMin = std::min(bMin, Dot3(p, axis)), bMax = std::max(bMax, Dot3(p, axis));
    // Dot products grow with the axis's length, hence the division: on axis (0, 0, 2), z ranges 0
    // to 10 and 8 to 20 become 0 to 20 and 16 to 40, and 4 / 2 gives 2 units. A gap comes out
    // negative.
    return (std::min(aMax, bMax) - std::max(aMin, bMin)) / length;
}

}   // namespace

std::vector<Solid> SplitSolids(const CheckMesh& mesh)
{
    std::map<std::tuple<long, long, long>, int> ids;   // one id per position
    std::vector<int> pointId(mesh.points.size());
    for (size_t k = 0; k < mesh.points.size(); ++k) {
        const P3& p = mesh.points[k];
        // emplace keeps the id a position already has, so separate points that round to the same
        // 1/1000 unit still connect their faces.
        pointId[k] = ids.emplace(std::make_tuple(std::lround(p.x * 1000), std::lround(p.y * 1000),
                                                 std::lround(p.z * 1000)),
                                 int(ids.size()))
                         .first->second;
    }
    std::vector<int> parent(ids.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const std::vector<int>& face : mesh.faces)
        for (int index : face)
            parent[size_t(Root(parent, pointId[size_t(index)]))] = Root(parent,
                                                                        pointId[size_t(face[0])]);
    std::map<int, Solid> solids;
    for (const std::vector<int>& face : mesh.faces) {
        Solid& s = solids[Root(parent, pointId[size_t(face[0])])];
        CornerList corners;
        for (int index : face) corners.push_back(mesh.points[size_t(index)]);
        // A corner is added again for each face that uses it; repeats do not change a shadow's
        // ends.
        s.corners.insert(s.corners.end(), corners.begin(), corners.end());
        s.faces.push_back(corners);
    }
    std::vector<Solid> list;
    for (auto& [root, s] : solids) list.push_back(s);
    return list;
}

double OverlapDepth(const Solid& a, const Solid& b)
{
    std::vector<P3> axes = FaceNormals(a);
    const std::vector<P3> more = FaceNormals(b);
    axes.insert(axes.end(), more.begin(), more.end());
    const std::vector<P3> edgesA = EdgeDirections(a), edgesB = EdgeDirections(b);
    for (const P3& u : edgesA)
        for (const P3& v : edgesB) axes.push_back(Cross3(u, v));
    double least = 1e30;
    // Parallel edges cross to a zero vector, which would make ShadowOverlap divide by zero.
    for (const P3& axis : axes)
        if (Dot3(axis, axis) > 1e-9) least = std::min(least, ShadowOverlap(a, b, axis));
    return least;
}

}   // namespace trackcheck
