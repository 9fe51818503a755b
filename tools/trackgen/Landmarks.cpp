// SPDX-License-Identifier: MIT
#include "tools/trackgen/Landmarks.h"

#include "tools/trackgen/PieceGrid.h"
#include "tools/trackgen/TrackMesh.h"

namespace trackgen {

namespace {

// An upright box from x0 to x1, z0 to z1 and h0 to h1 above the floor, its four sides in part
// `sides`, its bottom in part `bottom`, its top in the trim (never seen: nothing rises above 70).
void AddBox(PieceFaces& faces, double x0, double x1, double z0, double z1, double h0, double h1,
            Part sides, Part bottom)
{
    auto at = [](double x, double h, double z) { return Point{x, floorY + h, z}; };
    for (const double x : {x0, x1})
        faces.push_back({{at(x, h0, z0), at(x, h0, z1), at(x, h1, z1), at(x, h1, z0)},
                         Point{x == x0 ? -1.0 : 1.0, 0, 0},
                         sides});
    for (const double z : {z0, z1})
        faces.push_back({{at(x0, h0, z), at(x1, h0, z), at(x1, h1, z), at(x0, h1, z)},
                         Point{0, 0, z == z0 ? -1.0 : 1.0},
                         sides});
    for (const double h : {h0, h1})
        faces.push_back({{at(x0, h, z0), at(x1, h, z0), at(x1, h, z1), at(x0, h, z1)},
                         Point{0, h == h0 ? -1.0 : 1.0, 0},
                         h == h0 ? bottom : Part::trim});
}

// A gantry across a straight along x at x = centre: a beam of flat pink from wall top to wall
// top, one face to each side, on a steel post standing on each wall's top just behind its edge
// (200 from the centre line), where the player sees it rise. The beam is one flat face a side,
// not banded steel: steel takes the tile per triangle, so a banded beam would be cut into a dozen
// faces along its length, and every line of the view that crosses it would pay a span for each.
// The posts are narrower than the beam and end inside its bottom, so no corner lies on an edge.
void AddGantry(PieceFaces& faces, double centre)
{
    const double beamHalf = 6, postHalfX = 3, postHalfZ = 6, reach = 230, postAt = 212;
    AddBox(faces, centre - beamHalf, centre + beamHalf, -reach, reach, gantryBottom, gantryTop,
           Part::trim, Part::trim);
    for (const double z : {-postAt, postAt})
        AddBox(faces, centre - postHalfX, centre + postHalfX, z - postHalfZ, z + postHalfZ,
               landmarkBase, gantryBottom, Part::walls, Part::trim);
}

// A pylon standing on a wall's top (or the sweeper's island's ridge) at (x, z): a flat pink
// shaft. Flat colour, not steel: a pylon beside the road fills many lines of the view close by,
// and a textured face would cost each of those pixels more and cut each side into two triangles.
void AddPylon(PieceFaces& faces, double x, double z)
{
    const double half = 8;
    AddBox(faces, x - half, x + half, z - half, z + half, landmarkBase, pylonTop, Part::trim,
           Part::trim);
}

Point Turned(const Point& p, int quarterTurns)
{
    Point q = p;
    for (int turn = 0; turn < ((quarterTurns % 4) + 4) % 4; ++turn) q = {-q.z, q.y, q.x};
    return q;
}

}   // namespace

PieceFaces Landmarks(Model model)
{
    PieceFaces faces;
    switch (model) {
        case Model::gerade02:   // clear of the bay (x -100..140) and of the pyramids
            AddGantry(faces, -240);
            break;
        case Model::start:   // over the opponents' grid (the gate beam stands over the start line)
            AddGantry(faces, 240);
            return RotateFaces(faces, 1);
        case Model::ende:   // before the finish line, which the gate beam marks
            AddGantry(faces, 240);
            return RotateFaces(faces, -1);
        case Model::kurve01:   // on the outer wall, 600 from the corner the curve turns around
            AddPylon(faces, -234, 90);
            AddPylon(faces, -104, -104);
            AddPylon(faces, 90, -234);
            break;
        case Model::kurve02:   // behind the outside of the corner
            AddPylon(faces, -260, -260);
            break;
        case Model::kurve03:   // on the ridge of the island between the two lanes
            AddPylon(faces, 80, 80);
            break;
        default: break;
    }
    return faces;
}

PieceFaces RotateFaces(const PieceFaces& faces, int quarterTurns)
{
    PieceFaces turned = faces;
    for (PieceFace& face : turned) {
        for (Point& p : face.corners) p = Turned(p, quarterTurns);
        face.facing = Turned(face.facing, quarterTurns);
    }
    return turned;
}

}   // namespace trackgen
