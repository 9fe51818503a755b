// SPDX-License-Identifier: MIT
// The rules for what a track piece shows besides its ground (road, walls, pyramids), which the
// collision test (IsBlocked) cannot show and so is checked on its own terms:
// - a marking: a face facing straight up, above the floor by no more than markingReach. It is
//   paint: the collision's floor is the road under it, so it must lie over road everywhere;
// - a landmark face: one wholly at or above the wall top (80 above the floor), the top of the
//   flyable band: the player's eye reaches 70 and an opponent on the upper lane 60 plus its
//   model's 15, so nothing that flies touches it. A face that reaches both below and above the
//   wall top is a fault: it would stand in the band without colliding. Landmark faces form
//   closed solids with outward faces, no two of which pass through each other (the rasteriser
//   sorts by depth where an edge begins, wrongly past the line where two faces intersect), and
//   none rises above landmarkCeiling.
// Markings and landmarks are left out of the surface that the collision test is compared with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/trackgen/check/CheckReaders.h"

namespace trackcheck {

constexpr double bandTop = 80;            // the wall top, above the flyable band
constexpr double markingReach = 0.5;      // a marking's greatest height above the floor
constexpr double landmarkCeiling = 160;   // no landmark higher above the floor

enum class FaceKind { ground, marking, landmark, crossesBandTop };

// Heights above the floor: mesh y + 80.
FaceKind KindOfFace(const CheckMesh& mesh, const std::vector<int>& face);

// The faults of the landmarks of a piece's part meshes: faces crossing the wall top, points above
// the ceiling, solids not closed or facing inward, solids that pass through each other.
std::vector<std::string> LandmarkFaults(const std::vector<const CheckMesh*>& parts);

// The faults of a mesh's markings: a marking with a point (its corners and points spread over
// it) where onRoad(x, z) is false.
std::vector<std::string> MarkingFaults(const CheckMesh& mesh,
                                       const std::function<bool(double, double)>& onRoad);

}   // namespace trackcheck
