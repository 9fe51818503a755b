// SPDX-License-Identifier: MIT
#include "tools/trackgen/PieceTable.h"

#include <cstdlib>

namespace trackgen {

namespace {

// Rotation convention: the suffix r turns the modelled piece by r degrees counter-clockwise,
// (x, z) -> (x cos r - z sin r, x sin r + z cos r), so +x goes to +z. Gerade01_0 lies along x,
// Gerade01_90 along z; every curve at rotation 0 joins +z and +x. The level loader's table then fixes: type 2
// (Gerade01_90) carries codes 4 (-z to +z) and 16; type 4 (Kurve01_270, joining +x and -z)
// codes 2 (-z to +x) and 1; type 6 (Kurve01_90, joining -x and +z) codes 23 (-x to +z) and 12.
const SegmentType segmentTypes[segmentTypeCount] = {
    {1, Model::gerade01, 0},   {2, Model::gerade01, 90},   {3, Model::kurve01, 0},
    {4, Model::kurve01, 270},  {5, Model::kurve01, 180},   {6, Model::kurve01, 90},
    {7, Model::kurve02, 0},    {8, Model::kurve02, 270},   {9, Model::kurve02, 180},
    {10, Model::kurve02, 90},  {11, Model::kurve03, 0},    {12, Model::kurve03, 270},
    {13, Model::kurve03, 180}, {14, Model::kurve03, 90},   {15, Model::gerade02, 180},
    {16, Model::gerade02, 90}, {17, Model::start, 0},      {18, Model::ende, 0},
    {19, Model::gerade02, 0},  {20, Model::gerade02, 270},
};

// Every piece code: its type (the level loader's mapping: 4, 4, 20, 2, 12, 13, 5, 15, 1, 14, 11, 6, 3, 16, 19, 2,
// 1, 13, 5, 14, 11, 12, 6, 3, 8, 9, 10, 7, 9, 10, 7, 8, 16, 19, 20, 15) and its direction of
// travel. The two codes of a type travel its piece in opposite directions.
const PieceCode pieceCodes[pieceCodeCount] = {
    {1, 4, plusX, minusZ},   {2, 4, minusZ, plusX},   {3, 20, minusZ, plusZ},
    {4, 2, minusZ, plusZ},   {5, 12, minusZ, plusX},  {6, 13, minusZ, minusX},
    {7, 5, minusZ, minusX},  {8, 15, minusX, plusX},  {9, 1, minusX, plusX},
    {10, 14, minusX, plusZ}, {11, 11, plusZ, plusX},  {12, 6, plusZ, minusX},
    {13, 3, plusZ, plusX},   {14, 16, minusZ, plusZ}, {15, 19, minusX, plusX},
    {16, 2, plusZ, minusZ},  {17, 1, plusX, minusX},  {18, 13, minusX, minusZ},
    {19, 5, minusX, minusZ}, {20, 14, plusZ, minusX}, {21, 11, plusX, plusZ},
    {22, 12, plusX, minusZ}, {23, 6, minusX, plusZ},  {24, 3, plusX, plusZ},
    {25, 8, minusZ, plusX},  {26, 9, minusZ, minusX}, {27, 10, minusX, plusZ},
    {28, 7, plusZ, plusX},   {29, 9, minusX, minusZ}, {30, 10, plusZ, minusX},
    {31, 7, plusX, plusZ},   {32, 8, plusX, minusZ},  {33, 16, plusZ, minusZ},
    {34, 19, plusX, minusX}, {35, 20, plusZ, minusZ}, {36, 15, plusX, minusX},
};

const char* ModelBaseName(Model model)
{
    switch (model) {
        case Model::gerade01: return "Gerade01";
        case Model::gerade02: return "Gerade02";
        case Model::kurve01: return "Kurve01";
        case Model::kurve02: return "Kurve02";
        case Model::kurve03: return "Kurve03";
        case Model::start: return "start";
        case Model::ende: return "ende";
    }
    return "";
}

}   // namespace

Side RotateSide(Side side, int quarterTurns)
{
    return static_cast<Side>((static_cast<int>(side) + ((quarterTurns % 4) + 4)) % sideCount);
}

Side OppositeSide(Side side) { return RotateSide(side, 2); }

const char* SideName(Side side)
{
    static const char* const names[sideCount] = {"+x", "+z", "-x", "-z"};
    return names[side];
}

Side DirectionSide(int directionCode)
{
    static const Side sides[4] = {plusZ, plusX, minusZ, minusX};
    if (directionCode < 1 || directionCode > 4) std::abort();
    return sides[directionCode - 1];
}

int SideDirection(Side side)
{
    for (int code = 1; code <= 4; ++code)
        if (DirectionSide(code) == side) return code;
    std::abort();
}

const PieceCode& PieceCodeInfo(int code)
{
    if (code < 1 || code > pieceCodeCount) std::abort();
    return pieceCodes[code - 1];
}

const SegmentType& SegmentTypeInfo(int type)
{
    if (type < 1 || type > segmentTypeCount) std::abort();
    return segmentTypes[type - 1];
}

void ModelOpenSides(Model model, Side* first, Side* second)
{
    switch (model) {
        case Model::gerade01:
        case Model::gerade02:
            *first = minusX;
            *second = plusX;
            return;
        case Model::kurve01:
        case Model::kurve02:
        case Model::kurve03:
            *first = plusZ;
            *second = plusX;
            return;
        case Model::start:
            *first = plusZ;
            *second = plusZ;
            return;
        case Model::ende:
            *first = minusZ;
            *second = plusZ;
            return;
    }
}

std::string MeshFileName(int type, const std::string& part)
{
    const SegmentType& info = SegmentTypeInfo(type);
    std::string name = std::string("Meshes/") + ModelBaseName(info.model) + part;
    if (info.model != Model::start && info.model != Model::ende)
        name += "_" + std::to_string(info.rotation);
    return name + ".wrl";
}

std::string GraphFileName(int fileNumber)
{
    return "courses/kursini" + std::to_string(fileNumber) + ".tki";
}

std::string LevelFileName(int level) { return "levels/levelmap" + std::to_string(level) + ".lvl"; }

}   // namespace trackgen
