// SPDX-License-Identifier: MIT
#include "tools/trackgen/check/FaceKinds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "tools/trackgen/check/Solids.h"

namespace trackcheck {

namespace {

constexpr double floorLevel = -80;   // mesh y of the floor
constexpr double level = 1e-6;       // heights this close count as equal

P3 Minus(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot3(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross3(const P3& a, const P3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Rounds to 1/1000 unit, so that corners stored separately in different faces compare equal
// despite tiny differences.
std::tuple<long, long, long> Key(const P3& p)
{
    return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
}

std::string Where(const P3& p)
{
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
}

// Every edge used once in each direction, and a positive volume (faces pointing outward).
bool ClosedAndOutward(const Solid& solid)
{
    // Counts directed edges. In a closed solid with consistently turned faces, two neighbours run
    // along their shared edge in opposite directions.
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    double volume = 0;
    for (const CornerList& face : solid.faces) {
        for (size_t c = 0; c < face.size(); ++c)
            ++edges[{Key(face[c]), Key(face[(c + 1) % face.size()])}];
        // Sums the signed volumes of tetrahedra from the origin to each triangle of the face's
        // fan. For a closed surface the sum does not depend on where the origin lies.
        for (size_t c = 1; c + 1 < face.size(); ++c)
            volume += Dot3(face[0], Cross3(face[c], face[c + 1])) / 6.0;
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // A count above 1 means a doubled or wrongly turned face; a missing reverse means a gap. A
        // solid turned inside out as a whole passes this test and is caught by its negative
        // volume.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) return false;
    }
    return volume > 0;
}

}   // namespace

// The order of the tests matters: a face from 80 to 100 is a landmark, one from 72 to 100 crosses
// the band top, and one from 72 to 80 goes on to the ground and marking tests.
FaceKind KindOfFace(const CheckMesh& mesh, const std::vector<int>& face)
{
    double low = 1e30, high = -1e30;
    for (int k : face) {
        low = std::min(low, mesh.points[size_t(k)].y - floorLevel);
        high = std::max(high, mesh.points[size_t(k)].y - floorLevel);
    }
    if (low >= bandTop - level) return FaceKind::landmark;
    if (high > bandTop + level) return FaceKind::crossesBandTop;
    // A face with a corner on the floor is ground even if it lies flat. The size test also
    // protects the normal below, which needs three corners.
    if (face.size() < 3 || low <= level || high > markingReach) return FaceKind::ground;
    const P3 n = Cross3(Minus(mesh.points[size_t(face[1])], mesh.points[size_t(face[0])]),
                        Minus(mesh.points[size_t(face[2])], mesh.points[size_t(face[0])]));
    // The sideways part is compared with n.y, so the limit is a slope and does not depend on the
    // face's size. A face turned down, or one whose first three corners lie on a line, has no
    // positive n.y and stays ground.
    const bool flatUp = n.y > 0 && std::fabs(n.x) + std::fabs(n.z) <= 1e-9 * n.y;
    return flatUp ? FaceKind::marking : FaceKind::ground;
}

std::vector<std::string> LandmarkFaults(const std::vector<const CheckMesh*>& parts)
{
    std::vector<std::string> faults;
    // Landmark faces of all parts are gathered in one mesh, because the faces of one solid may be
    // spread over several parts.
    CheckMesh landmarks;
    for (const CheckMesh* mesh : parts)
        for (const std::vector<int>& face : mesh->faces) {
            const FaceKind kind = KindOfFace(*mesh, face);
            if (kind == FaceKind::crossesBandTop)
                faults.push_back(
                    "a face reaches from inside the flyable band above the wall top, at " +
                    Where(mesh->points[size_t(face[0])]));
            // A face that crosses the band top has been reported above and is left out here, so it
            // may also leave a gap in the solid it belongs to.
            if (kind != FaceKind::landmark) continue;
            std::vector<int> copied;
            for (int k : face) {
                const P3& p = mesh->points[size_t(k)];
                if (p.y - floorLevel > landmarkCeiling + level)
                    faults.push_back("a landmark rises above " +
                                     std::to_string(int(landmarkCeiling)) + ", at " + Where(p));
                // Each corner gets a point of its own, numbered in the gathered mesh, as the
                // indices of different parts would clash. Faces therefore share corners by
                // position, not by index, which is why ClosedAndOutward compares keys.
                copied.push_back(int(landmarks.points.size()));
                landmarks.points.push_back(p);
            }
            landmarks.faces.push_back(copied);
        }
    const std::vector<Solid> solids = SplitSolids(landmarks);
    for (const Solid& s : solids)
        if (!ClosedAndOutward(s))
            faults.push_back("a landmark is not a closed solid with outward faces, at " +
                             Where(s.corners.front()));
    // Each pair is tested once. A depth of up to 0.01 is accepted, ten times the step that Key
    // rounds to.
    for (size_t a = 0; a < solids.size(); ++a)
        for (size_t b = a + 1; b < solids.size(); ++b)
            if (OverlapDepth(solids[a], solids[b]) > 0.01)
                faults.push_back("two landmark solids pass through each other, at " +
                                 Where(solids[a].corners.front()));
    return faults;
}

std::vector<std::string> MarkingFaults(const CheckMesh& mesh,
                                       const std::function<bool(double, double)>& onRoad)
{
    std::vector<std::string> faults;
    for (const std::vector<int>& face : mesh.faces) {
        if (KindOfFace(mesh, face) != FaceKind::marking) continue;
        // The mean of the corners. Only x and z are needed, since onRoad takes no height.
        P3 centre{0, 0, 0};
        for (int k : face)
            centre = {centre.x + mesh.points[size_t(k)].x, 0, centre.z + mesh.points[size_t(k)].z};
        centre = {centre.x / double(face.size()), 0, centre.z / double(face.size())};
        bool over = true;
        // The first point off the road ends all three loops, so a marking yields at most one
        // fault.
        for (size_t c = 0; c < face.size() && over; ++c) {
            const P3& a = mesh.points[size_t(face[c])];
            const P3& b = mesh.points[size_t(face[(c + 1) % face.size()])];
            // Points spread over the face: along its edge, and inward toward its centre.
            for (double t = 0; t < 1 && over; t += 0.125)
                for (double s = 0; s < 1 && over; s += 0.25) {
                    // t runs from 0 to 0.875 in eight steps; the edge's end is left to the next
                    // edge, which starts there. On an edge from x = 0 to 40 the points are 5
                    // apart.
                    const double x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
                    // s moves the point by 0, 1/4, 1/2 and 3/4 of the way to the centre. At s = 0
                    // it lies on the outline itself, so onRoad must also hold on the border of a
                    // marking.
                    over = onRoad(x + (centre.x - x) * s, z + (centre.z - z) * s);
                }
        }
        if (!over)
            faults.push_back("a marking lies off the road, at " +
                             Where(mesh.points[size_t(face[0])]));
    }
    return faults;
}

}   // namespace trackcheck
