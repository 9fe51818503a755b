// SPDX-License-Identifier: MIT
// A polygon mesh being built for a VRML file the game's mesh reader takes: shared points and faces of 3 to 8
// corners. Faces are wound so that the renderer's back-face test (FacesViewer) shows them from the
// side they face: the stored normal (P1 - P0) x (P2 - P0) points toward the viewer.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace trackgen {

struct Point {
    double x, y, z;
};

Point operator+(const Point& a, const Point& b);
Point operator-(const Point& a, const Point& b);
Point operator*(const Point& a, double s);
double DotProduct(const Point& a, const Point& b);
Point CrossProduct(const Point& a, const Point& b);

constexpr int maxMeshPoints = 800;   // the renderer's working mesh holds no more
constexpr int maxMeshFaces = 800;
constexpr int maxFaceCorners = 8;

struct MeshBuilder {
    std::vector<Point> points;
    std::vector<std::vector<int>> faces;
    std::map<std::tuple<long long, long long, long long>, int> pointIndex;   // by rounded x, y, z

    // Adds a flat convex face; consecutive repeated corners are dropped. The winding is chosen
    // so that the face is seen from the side `facing` points to; corner 0 stays corner 0.
    void AddFace(std::vector<Point> corners, const Point& facing);
    // The same for a textured face: a face of more than three corners is cut into triangles
    // (corners 0, 1, 3 and 2, 3, 1 of a quad), because the reader gives a whole texture tile
    // to the first three corners only and leaves the others without coordinates. Corners that
    // lie on a straight stretch of the outline (a neighbour's corner on this face's edge) are
    // kept as triangle corners, never dropped.
    void AddTexturedFace(std::vector<Point> corners, const Point& facing);
    int PointIndex(const Point& p);
};

// Fixed formatting: at most three decimals, no trailing zeros, never "-0".
std::string FormatNumber(double value);

// The VRML 1.0 text the game's reader takes: one Coordinate3 list and one coordIndex list.
std::string MeshFileText(const MeshBuilder& mesh, const std::string& comment);

// "" or the first fault: too many points or faces, a bad face.
std::string ValidateMesh(const MeshBuilder& mesh);

}   // namespace trackgen
