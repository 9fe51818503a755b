// SPDX-License-Identifier: MIT
// Vectors, 3x3 matrices, the whole-degree sine and cosine tables and the elementary rotations
// shared by the camera, the renderer, the mesh reader and the driving code. Plain functions on
// values; nothing here allocates.
#pragma once

#include <cstdint>

// A point, direction or plane normal. The player's vectors are (x, y, z) with y the height; the
// opponents' records keep (x, z, y) in the same three slots and reorder explicitly.
struct Vec3 {
    double x, y, z;
};

// A whole-number point, such as a track segment's centre in world units.
struct IntVec3 {
    int32_t x, y, z;
};

// Three rows of three, stored row by row: m[i][j] is row i, column j. Rows are used as vectors
// in their own right (the rows of the view orientation are the view's axes in world space).
struct Mat3 {
    double m[3][3];
};

constexpr int degreeTableSize = 361;               // whole degrees 0..360; entry 360 repeats 0
extern const float sinTable[degreeTableSize];      // single-precision sine by whole degree
extern const float (&cosTable)[degreeTableSize];   // single-precision cosine by whole degree

// Inline: the renderer takes dot products for every polygon of a frame.
inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b);
Mat3 MatMul(const Mat3& a, const Mat3& b);
Vec3 TransformVector(const Mat3& m, const Vec3& v);             // m * v
Vec3 TransformVectorTransposed(const Mat3& m, const Vec3& v);   // transpose(m) * v
inline Vec3 MatRow(const Mat3& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

// Table index of an angle in radians: both products rounded to single precision, then
// truncated. Angles the game keeps in [0, 6.283184] give 0..359; any other angle (negative,
// too large, not a number) still yields an index inside the tables.
int DegreeIndex(double angle);

Mat3 RotationX(double angle);
Mat3 RotationY(double angle);
Mat3 RotationZ(double angle);
// RotationX(pitch) * (RotationZ(roll) * RotationY(yaw)).
Mat3 Orientation(double roll, double pitch, double yaw);

constexpr double angleWrap = 6.283184;   // angles are kept in [0, angleWrap), not [0, 2 pi)
