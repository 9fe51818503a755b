// SPDX-License-Identifier: MIT
#include "tools/trackgen/VehicleMesh.h"

#include <utility>

namespace trackgen {

namespace {

Point Centroid(const std::vector<Point>& ring)
{
    Point sum{0, 0, 0};
    for (const Point& p : ring) sum = sum + p;
    return sum * (1.0 / double(ring.size()));
}

// A cross-section in the plane z = const around (x, y): a rectangle of half sizes w and h with
// its two upper corners cut by `bevel` (6 corners: the underside, seen least, stays square),
// or a plain rectangle (bevel 0, 4 corners).
std::vector<Point> Section(double x, double y, double z, double w, double h, double bevel)
{
    if (bevel <= 0)
        return {{x + w, y + h, z}, {x - w, y + h, z}, {x - w, y - h, z}, {x + w, y - h, z}};
    return {{x + w - bevel, y + h, z}, {x - w + bevel, y + h, z}, {x - w, y + h - bevel, z},
            {x - w, y - h, z},         {x + w, y - h, z},         {x + w, y + h - bevel, z}};
}

std::vector<Point> Apex(double x, double y, double z, size_t corners)
{
    return std::vector<Point>(corners, Point{x, y, z});
}

// An axis-aligned box from (x0, y0, z0) to (x1, y1, z1).
void AddBox(MeshBuilder& mesh, double x0, double y0, double z0, double x1, double y1, double z1)
{
    const double x = (x0 + x1) / 2, y = (y0 + y1) / 2, w = (x1 - x0) / 2, h = (y1 - y0) / 2;
    AddLoft(mesh, {Section(x, y, z0, w, h, 0), Section(x, y, z1, w, h, 0)});
}

// A flat plate in the plane y = const, its outline given in (x, z), `thickness` thick.
void AddPlate(MeshBuilder& mesh, const std::vector<std::pair<double, double>>& outline, double y,
              double thickness)
{
    std::vector<Point> lower, upper;
    for (const auto& [x, z] : outline) {
        lower.push_back({x, y - thickness / 2, z});
        upper.push_back({x, y + thickness / 2, z});
    }
    AddLoft(mesh, {lower, upper});
}

// A thin upright fin in the plane x = const, its outline given in (z, y).
void AddFin(MeshBuilder& mesh, const std::vector<std::pair<double, double>>& outline, double x,
            double thickness)
{
    std::vector<Point> left, right;
    for (const auto& [z, y] : outline) {
        left.push_back({x - thickness / 2, y, z});
        right.push_back({x + thickness / 2, y, z});
    }
    AddLoft(mesh, {left, right});
}

// Every design is built of convex solids that touch and never pass through each other: the
// renderer sorts faces by their depth where an edge starts, which goes wrong past the line
// where two faces intersect. So a wing's root lies on the flat side of the body's box part,
// a canopy or a cab stands on its flat top, engines and fins end where they meet what carries
// them. Only the bodies have bevelled (six-cornered) sections; the smaller parts are boxes,
// since every face costs the renderer as much to set up as a large one, and six vehicles may
// be in view at once.

// Enemy1: a low wedge racer with swept wings, a canopy and two rear engines. The body keeps
// its full section (8 wide, 4 high, sides flat from -2 to 2) from z -19 to -2.
VehicleMeshes Wedge()
{
    VehicleMeshes v;
    AddLoft(v.body, {Section(0, 0, -19, 8, 4, 2), Section(0, 0, -2, 8, 4, 2),
                     Section(0, 0, 10, 6, 3, 2), Apex(0, -1, 21, 6)});
    AddPlate(v.wings, {{-8, -16}, {-19, -19}, {-17, -8}, {-8, -3}}, -1, 2);
    AddPlate(v.wings, {{8, -16}, {8, -3}, {17, -8}, {19, -19}}, -1, 2);
    AddLoft(v.extras,
            {Section(0, 6, -15, 4, 2, 0), Section(0, 6, -8, 4, 2, 0), Apex(0, 4.5, -3, 4)});
    AddLoft(v.extras, {Section(-4, 0, -23, 3, 2.5, 0), Section(-4, 0, -19, 3, 2.5, 0)});
    AddLoft(v.extras, {Section(4, 0, -23, 3, 2.5, 0), Section(4, 0, -19, 3, 2.5, 0)});
    return v;
}

// Enemy2: a heavy hover truck: a boxy body, long skirts, a tall cab and a rear spoiler on two
// fins.
VehicleMeshes Truck()
{
    VehicleMeshes v;
    AddLoft(v.body, {Section(0, 0, -19, 11, 5, 0), Section(0, 0, 12, 11, 5, 0),
                     Section(0, -2, 20, 9, 3, 0)});
    AddBox(v.wings, -15, -7, -18, -11, -1, 12);
    AddBox(v.wings, 11, -7, -18, 15, -1, 12);
    AddLoft(v.extras,
            {Section(0, 8, 0, 8, 3, 0), Section(0, 8, 9, 8, 3, 0), Section(0, 6.5, 12, 7, 1.5, 0)});
    AddPlate(v.extras, {{-12, -20}, {12, -20}, {12, -15}, {-12, -15}}, 10, 1.5);
    AddFin(v.extras, {{-18, 5}, {-16, 5}, {-16, 9.25}, {-18, 9.25}}, -9, 2);
    AddFin(v.extras, {{-18, 5}, {-16, 5}, {-16, 9.25}, {-18, 9.25}}, 9, 2);
    return v;
}

// Enemy3: a catamaran: two pointed pontoons (inner sides flat at x = +-6 from z -16 to 8), a
// deck between them, a pod on the deck and a tail fin.
VehicleMeshes Catamaran()
{
    VehicleMeshes v;
    for (double x : {-10.0, 10.0})
        AddLoft(v.body, {Apex(x, 0, -20, 6), Section(x, 0, -16, 4, 4, 2), Section(x, 0, 8, 4, 4, 2),
                         Apex(x, -1, 20, 6)});
    AddPlate(v.wings, {{-6, -14}, {6, -14}, {6, 8}, {-6, 8}}, 0, 2);
    AddLoft(v.extras, {Section(0, 4, -6, 4, 3, 0), Section(0, 4, 4, 4, 3, 0), Apex(0, 3, 8, 4)});
    AddFin(v.extras, {{-14, 1}, {-9, 1}, {-12, 12}, {-16, 12}}, 0, 1.5);
    return v;
}

// Enemy4: a delta arrow: a slender fuselage (5 wide, sides flat from -2.5 to 2.5 from z -18 to
// 4), a delta wing in two halves along its sides, twin fins standing on the wing and a canopy.
VehicleMeshes Arrow()
{
    VehicleMeshes v;
    AddLoft(v.body, {Section(0, 0, -18, 5, 4, 1.5), Section(0, 0, 4, 5, 4, 1.5),
                     Section(0, 0, 12, 3, 3, 1), Apex(0, 0, 22, 6)});
    AddPlate(v.wings, {{-5, -18}, {-5, 4}, {-19, -18}}, -1, 2);
    AddPlate(v.wings, {{5, -18}, {19, -18}, {5, 4}}, -1, 2);
    AddFin(v.extras, {{-18, 0}, {-10, 0}, {-14, 9}, {-18, 9}}, -7, 1.5);
    AddFin(v.extras, {{-18, 0}, {-10, 0}, {-14, 9}, {-18, 9}}, 7, 1.5);
    AddLoft(v.extras, {Section(0, 6, -8, 3, 2, 0), Section(0, 6, 0, 3, 2, 0), Apex(0, 4.5, 4, 4)});
    return v;
}

}   // namespace

void AddLoft(MeshBuilder& mesh, const std::vector<std::vector<Point>>& rings)
{
    const size_t n = rings.front().size();
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const Point axis = (Centroid(rings[r]) + Centroid(rings[r + 1])) * 0.5;
        for (size_t k = 0; k < n; ++k) {
            const size_t next = (k + 1) % n;
            const std::vector<Point> quad{rings[r][k], rings[r][next], rings[r + 1][next],
                                          rings[r + 1][k]};
            mesh.AddTexturedFace(quad, Centroid(quad) - axis);
        }
    }
    const Point frontOut = Centroid(rings.front()) - Centroid(rings[1]);
    const Point backOut = Centroid(rings.back()) - Centroid(rings[rings.size() - 2]);
    mesh.AddTexturedFace(rings.front(), frontOut);
    mesh.AddTexturedFace(rings.back(), backOut);
}

// Every vehicle's part b is drawn with tile 3 (silver), and its w and a parts with tiles the
// game fixes per file, so a design's hull takes a colour of its own by the part it goes in:
// the wedge (vehicle 0) keeps its hull in b (silver), the truck (vehicle 3) carries it in w
// (tile 4, yellow), the catamaran (vehicle 2) in a (tile 1, black and white checks) and the
// arrow (vehicle 1) in a (tile 2, red). The small parts take the silver in exchange.
VehicleMeshes BuildVehicle(int design)
{
    VehicleMeshes v;
    switch (design) {
        case 1: return Wedge();
        case 2:
            v = Truck();
            std::swap(v.body, v.wings);
            return v;
        case 3:
            v = Catamaran();
            std::swap(v.body, v.extras);
            return v;
        default:
            v = Arrow();
            std::swap(v.body, v.extras);
            return v;
    }
}

MeshBuilder BuildBeam()
{
    MeshBuilder beam;
    // Heights above the floor: the bar 88..100, the posts from 72 (inside the wall) into it.
    const double barBottom = 8, barTop = 20, postBottom = -8, depth = 6;
    std::vector<std::vector<Point>> bar;
    for (int k = 0; k <= 8; ++k) {
        const double x = -214 + 428.0 * k / 8;
        bar.push_back({{x, barTop, depth},
                       {x, barTop, -depth},
                       {x, barBottom, -depth},
                       {x, barBottom, depth}});
    }
    AddLoft(beam, bar);
    AddBox(beam, -214, postBottom, -depth + 1, -198, barTop - 4, depth - 1);
    AddBox(beam, 198, postBottom, -depth + 1, 214, barTop - 4, depth - 1);
    return beam;
}

}   // namespace trackgen
