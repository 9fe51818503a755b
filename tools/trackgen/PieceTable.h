// SPDX-License-Identifier: MIT
// The one table of track pieces: every piece code 1..36 with its segment type and the sides it
// is entered from and left toward, and every segment type 1..20 with its modelled piece and
// rotation. Everything else in the generator (grids, meshes, graphs, level maps) reads these.
#pragma once

#include <string>

namespace trackgen {

// Sides of a 640 x 640 piece square, in counter-clockwise order seen with x to the right and z
// up: turning a side by one quarter turn adds 1 (mod 4). Opposite sides differ by 2.
enum Side : int { plusX = 0, plusZ = 1, minusX = 2, minusZ = 3 };
constexpr int sideCount = 4;

Side RotateSide(Side side, int quarterTurns);   // quarter turns counter-clockwise (+x to +z)
Side OppositeSide(Side side);
const char* SideName(Side side);   // "+x", "+z", "-x", "-z"

// Level map direction codes: 1 = +z, 2 = +x, 3 = -z, 4 = -x. The step leaves the
// previous piece through that side and enters the new piece through the opposite side.
Side DirectionSide(int directionCode);
int SideDirection(Side side);

// The modelled pieces; a segment type is one of them turned by a rotation.
enum class Model : int { gerade01, gerade02, kurve01, kurve02, kurve03, start, ende };
constexpr int modelCount = 7;

constexpr int pieceCodeCount = 36;     // piece codes 1..36 of the level maps
constexpr int segmentTypeCount = 20;   // segment types 1..20 (17 start, 18 end)
constexpr int startType = 17;
constexpr int endType = 18;
constexpr int startGraphFile = 37;   // graph file of the start piece
constexpr int endGraphFile = 4;      // the end piece uses the graph of piece code 4

struct PieceCode {
    int code;     // 1..36, also the number of its waypoint graph file
    int type;     // segment type 1..20 (the level loader's mapping)
    Side entry;   // the side the piece is entered from
    Side exit;    // the side it is left toward
};

struct SegmentType {
    int type;   // 1..20
    Model model;
    int rotation;   // degrees counter-clockwise: 0, 90, 180 or 270
};

const PieceCode& PieceCodeInfo(int code);       // code 1..36
const SegmentType& SegmentTypeInfo(int type);   // type 1..20

// The two sides a modelled piece opens to at rotation 0 (the start piece: only +z, returned
// twice as +z; the end piece: -z and +z).
void ModelOpenSides(Model model, Side* first, Side* second);

// Mesh file names relative to the data folder, with forward slashes: part "" (the plain road
// part), "w" (walls) or "g" (trim). Example: MeshFileName(4, "w") = "Meshes/Kurve01w_270.wrl".
std::string MeshFileName(int type, const std::string& part);
std::string GraphFileName(int fileNumber);   // "courses/kursini<n>.tki"
std::string LevelFileName(int level);        // "levels/levelmap<n>.lvl"

}   // namespace trackgen
