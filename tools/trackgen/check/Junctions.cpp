// SPDX-License-Identifier: MIT
#include "tools/trackgen/check/Junctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace trackcheck {

namespace {

constexpr double tolerance = 1e-3;   // the mesh files' resolution

double Dot3(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Minus(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// True if p lies on the edge but not at its ends. For an edge from x = 0 to 160 and p at x = 40, t
// is 0.25, p is 40 and 120 from the ends and its offset from the line is 0, so it is inside.
bool InsideEdge(const P3& a, const P3& b, const P3& p)
{
    const P3 edge = Minus(b, a), offset = Minus(p, a);
    const double length2 = Dot3(edge, edge);
    // Two equal corners in a row make an edge without length, which would lead to a division by
    // zero below.
    if (length2 <= tolerance * tolerance) return false;
    const double t = Dot3(offset, edge) / length2, length = std::sqrt(length2);
    // A corner within the tolerance of an end counts as that end, which is how properly joined
    // faces meet.
    if (t * length <= tolerance || (1 - t) * length <= tolerance) return false;
    const P3 off = {offset.x - edge.x * t, offset.y - edge.y * t, offset.z - edge.z * t};
    return Dot3(off, off) <= tolerance * tolerance;
}

std::string Number(double v)
{
    char text[32];
    // %g gives six significant digits and no trailing zeros: 40 is printed as "40" and 13.33333 as
    // "13.3333".
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}   // namespace

// Tests every distinct corner against the edges of all faces, so the faces must share one
// coordinate system. A corner inside an edge that two faces use is reported once for each of them.
std::vector<Junction> FindJunctions(const std::vector<CornerList>& faces)
{
    // Each distinct corner once (to the files' 1/1000 unit), each edge once in either direction.
    std::map<std::tuple<long, long, long>, P3> corners;
    for (const CornerList& face : faces)
        for (const P3& p : face)
            corners.emplace(
                std::make_tuple(std::lround(p.x / tolerance), std::lround(p.y / tolerance),
                                std::lround(p.z / tolerance)),
                p);
    std::vector<Junction> found;
    for (const CornerList& face : faces)
        for (size_t k = 0; k < face.size(); ++k) {
            const P3& a = face[k];
            const P3& b = face[(k + 1) % face.size()];
            // A cheap test on x that skips most of the exact ones. The range is widened by the
            // tolerance, as an edge at constant x would otherwise lose corners that are off by a
            // rounding error.
            const double minX = std::min(a.x, b.x) - tolerance,
                         maxX = std::max(a.x, b.x) + tolerance;
            for (const auto& [key, p] : corners) {
                if (p.x < minX || p.x > maxX) continue;
                if (InsideEdge(a, b, p)) found.push_back({p, a, b});
            }
        }
    return found;
}

// The offset moves the whole mesh, so that the faces of pieces laid side by side can be joined in
// one list and their seam tested by FindJunctions.
std::vector<CornerList> MeshFaces(const CheckMesh& mesh, const P3& offset)
{
    std::vector<CornerList> faces;
    for (const std::vector<int>& face : mesh.faces) {
        CornerList corners;
        for (int index : face) {
            const P3& p = mesh.points[size_t(index)];
            corners.push_back({p.x + offset.x, p.y + offset.y, p.z + offset.z});
        }
        faces.push_back(corners);
    }
    return faces;
}

std::string DescribeJunction(const Junction& j)
{
    return "corner (" + Number(j.corner.x) + ", " + Number(j.corner.y) + ", " + Number(j.corner.z) +
           ") inside the edge (" + Number(j.from.x) + ", " + Number(j.from.y) + ", " +
           Number(j.from.z) + ") - (" + Number(j.to.x) + ", " + Number(j.to.y) + ", " +
           Number(j.to.z) + ")";
}

}   // namespace trackcheck
