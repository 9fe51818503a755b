// SPDX-License-Identifier: MIT
// velmora-trackgen DATA_DIR: writes every track piece mesh, vehicle mesh, the gate beam, the 37
// waypoint graphs and the five level maps under DATA_DIR, byte for byte the same on every run.
// Exit status 1 (with a message on standard error) if any piece breaks the content rules.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/trackgen/Graphs.h"
#include "tools/trackgen/Landmarks.h"
#include "tools/trackgen/LevelMaps.h"
#include "tools/trackgen/PieceGrid.h"
#include "tools/trackgen/PieceTable.h"
#include "tools/trackgen/RoadMarkings.h"
#include "tools/trackgen/TrackMesh.h"
#include "tools/trackgen/VehicleMesh.h"

namespace {

using namespace trackgen;

// Builds the game's track and vehicle data in memory, checks most of it and writes it below one
// folder. The four writers called by main share two globals: dataDir, which must be set before the
// first of them runs because WriteFile joins it to each name, and faults. Each mesh, graph and
// level goes through its own validator before it reaches WriteFile. A fault is printed and counted
// but stops nothing, so the faulty file is still written, and main turns the count into the exit
// status at the end.
std::filesystem::path dataDir;
int faults = 0;

void Fault(const std::string& what, const std::string& why)
{
    std::fprintf(stderr, "velmora-trackgen: %s: %s\n", what.c_str(), why.c_str());
    ++faults;
}

void WriteFile(const std::string& name, const std::string& text)
{
    const std::filesystem::path path = dataDir / name;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps "\n" as one byte on Windows too; text mode would write "\r\n" there and
    // the bytes would differ between platforms.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) Fault(name, "cannot write");
}

void WriteMesh(const std::string& name, const MeshBuilder& mesh, const std::string& comment)
{
    const std::string fault = ValidateMesh(mesh);
    if (!fault.empty()) Fault(name, fault);
    WriteFile(name, MeshFileText(mesh, comment));
}

// The two sides segment type `type` opens to (the start piece: +z twice).
void OpenSides(int type, Side* first, Side* second)
{
    const SegmentType& info = SegmentTypeInfo(type);
    // The model's sides hold for rotation 0, so they are turned by the segment type's quarter
    // turns, 270 degrees being three.
    ModelOpenSides(info.model, first, second);
    *first = RotateSide(*first, info.rotation / 90);
    *second = RotateSide(*second, info.rotation / 90);
}

// The corners that any piece has on a border across the same axis as `side`, moved onto this
// piece's border on `side`. Giving every open side all of them makes the seams of all pieces
// alike, so any two that join share their corners there.
std::vector<Point> SeamCorners(Side side)
{
    // Indexed by segment type, which starts at 1, so row 0 stays empty. The first call fills the
    // table for all types and sides, and later calls only read it.
    static std::vector<Point> borders[segmentTypeCount + 1][sideCount];   // worked out once
    static bool known = false;
    for (int type = 1; !known && type <= segmentTypeCount; ++type)
        for (int s = 0; s < sideCount; ++s)
            borders[type][s] = BorderCorners(SegmentTypeGrid(type), static_cast<Side>(s));
    known = true;
    std::vector<Point> corners;
    // Both borders across the axis count, because a piece's +x side meets the -x side of its
    // neighbour. The two sides of a seam thus draw on the same set of corners. The list may hold
    // the same point many times.
    for (int other = 1; other <= segmentTypeCount; ++other)
        for (const Side border : {side, OppositeSide(side)})
            for (Point p : borders[other][border]) {
                // Only the coordinate across the border is replaced; height and the position along
                // the border stay. For plusX, a corner at x = -320, z = 40 from some -x border
                // becomes x = 320, z = 40.
                double& across = side == plusX || side == minusX ? p.x : p.z;
                across = side == plusX || side == plusZ ? halfPiece : -halfPiece;
                corners.push_back(p);
            }
    return corners;
}

std::vector<Point> OpenSideSeamCorners(int type)
{
    Side first, second;
    OpenSides(type, &first, &second);
    std::vector<Point> corners = SeamCorners(first);
    // The start piece reports the same side twice, and its corners are then taken once.
    if (second != first) {
        const std::vector<Point> more = SeamCorners(second);
        corners.insert(corners.end(), more.begin(), more.end());
    }
    return corners;
}

void WriteTrackPieces()
{
    for (int type = 1; type <= segmentTypeCount; ++type) {
        Side first, second;
        OpenSides(type, &first, &second);
        const CellGrid grid = SegmentTypeGrid(type);
        const std::string fault = ValidateGrid(grid, first, second);
        if (!fault.empty()) Fault("segment type " + std::to_string(type), fault);
        PieceFaces extras = RoadMarkings(grid, first, second);
        const SegmentType& info = SegmentTypeInfo(type);
        // The grid is already turned, and the markings made from it need no turn. The landmarks
        // come at rotation 0, so they get the same quarter turns here or they would stand on the
        // wrong side of a turned piece.
        const PieceFaces landmarks = RotateFaces(Landmarks(info.model), info.rotation / 90);
        extras.insert(extras.end(), landmarks.begin(), landmarks.end());
        const TrackMeshes meshes = BuildTrackMeshes(grid, OpenSideSeamCorners(type),
                                                    type == endType, extras);
        const std::string label = "Velmora track piece, segment type " + std::to_string(type);
        // All three parts need at least one face: ValidateMesh reports an empty mesh, so a segment
        // type without any trim would fail the run.
        WriteMesh(MeshFileName(type, ""), meshes.plain, label + ", road (material 7)");
        WriteMesh(MeshFileName(type, "w"), meshes.walls, label + ", walls (material 6)");
        WriteMesh(MeshFileName(type, "g"), meshes.trim, label + ", trim (material -1)");
    }
    WriteMesh("Meshes/Balken.wrl", BuildBeam(), "Velmora start and finish gate beam (material 1)");
}

void WriteVehicles()
{
    for (int design = 1; design <= vehicleDesignCount; ++design) {
        const VehicleMeshes v = BuildVehicle(design);
        const std::string base = "Meshes/Enemy" + std::to_string(design);
        const std::string label = "Velmora vehicle " + std::to_string(design);
        WriteMesh(base + "b.wrl", v.body, label + ", body");
        WriteMesh(base + "w.wrl", v.wings, label + ", wings");
        WriteMesh(base + "a.wrl", v.extras, label + ", extras");
    }
}

// Writes the graph for one direction of travel. The graph is built toward `exit`, so a segment
// type driven both ways needs one file per direction, each with its own number.
void WriteGraph(int fileNumber, int type, Side entry, Side exit)
{
    const SegmentType& info = SegmentTypeInfo(type);
    Side first, second;
    ModelOpenSides(info.model, &first, &second);
    const int turns = info.rotation / 90;
    first = RotateSide(first, turns);
    second = RotateSide(second, turns);
    // Nothing comes before the start piece, so its entry is ignored and only the exit must fit.
    // Other pieces may be driven either way, but entry and exit must be the two different open
    // sides.
    const bool sidesFit = info.model == Model::start ? exit == first
                                                     : (entry == first && exit == second) ||
                                                           (entry == second && exit == first);
    if (!sidesFit)
        Fault(GraphFileName(fileNumber), "entry and exit are not the sides the piece opens to");
    const std::vector<GraphNode> nodes = BuildGraph(SegmentTypeGrid(type), exit);
    const std::string fault = ValidateGraph(nodes);
    if (!fault.empty()) Fault(GraphFileName(fileNumber), fault);
    WriteFile(GraphFileName(fileNumber), GraphFileText(nodes));
}

void WriteGraphs()
{
    for (int code = 1; code <= pieceCodeCount; ++code) {
        const PieceCode& info = PieceCodeInfo(code);
        WriteGraph(code, info.type, info.entry, info.exit);
    }
    // The start piece has no piece code, so it has a file number of its own beside those of the
    // codes, which serve as file numbers themselves.
    WriteGraph(startGraphFile, startType, plusZ, plusZ);
}

void WriteLevels()
{
    const std::vector<LevelMap> levels = BuildLevels();
    for (int level = 1; level <= levelCount; ++level) {
        // Checked again apart from the search, which does not look at the limit of maxLevelPieces:
        // a plan made too long would be found out only here.
        const std::string fault = ValidateLevel(levels[level - 1]);
        if (!fault.empty()) Fault(LevelFileName(level), fault);
        WriteFile(LevelFileName(level), LevelFileText(levels[level - 1]));
    }
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-trackgen DATA_DIR\n");
        return 2;
    }
    dataDir = argv[1];
    WriteTrackPieces();
    WriteVehicles();
    WriteGraphs();
    WriteLevels();
    // The count itself is not returned, since many systems keep only the low 8 bits of an exit
    // status and 256 faults would read as success.
    return faults == 0 ? 0 : 1;
}
