// SPDX-License-Identifier: MIT
// The four vehicle designs (files Enemy1 to Enemy4, parts b, w and a) and the start/finish
// gate beam (Balken). Every part is a set of closed solids with outward faces; the textured
// faces are triangles (the reader gives a whole tile to the first three corners only).
#pragma once

#include "tools/trackgen/MeshBuilder.h"

namespace trackgen {

// A vehicle in its own coordinates: about 40 long, nose along +z, centred on the point the
// game places at the waypoint height (20 above the floor on the lower level).
struct VehicleMeshes {
    MeshBuilder body;     // part b (BuildVehicle puts the hull in the part whose tile is the
    MeshBuilder wings;    // part w  design's colour, so body may hold the small parts)
    MeshBuilder extras;   // part a
};

constexpr int vehicleDesignCount = 4;
VehicleMeshes BuildVehicle(int design);   // design 1..4

// The gate beam, drawn at the centre of the start and the end piece: a bar across the road at
// heights 88 to 100, above the player's highest point (70), on two posts that stand in the
// walls' solid part.
MeshBuilder BuildBeam();

// A closed solid through rings of equal corner count (a ring may shrink to one point, its
// corners all equal); faces point away from the line through the rings' centres.
void AddLoft(MeshBuilder& mesh, const std::vector<std::vector<Point>>& rings);

}   // namespace trackgen
