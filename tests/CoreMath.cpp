// SPDX-License-Identifier: MIT
// The whole-degree tables, the angle-to-index rule and the rotations built from them.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/Math.h"

namespace {

// The tolerance of 1e-12 is far below single-precision rounding, about 3e-8 for values near 1. A
// row passes only if the matrix keeps products such as cr * ch in double, even though the table
// entries behind them are floats. The trace adds the row number to a failure message, since the
// three checks look the same for every row.
void ExpectRow(const Mat3& m, int row, double x, double y, double z)
{
    SCOPED_TRACE(row);
    EXPECT_NEAR(m.m[row][0], x, 1e-12);
    EXPECT_NEAR(m.m[row][1], y, 1e-12);
    EXPECT_NEAR(m.m[row][2], z, 1e-12);
}

}   // namespace

TEST(Math, TablesHoldSinglePrecisionValuesAndExactQuarterTurns)
{
    // Rounding to float costs at most about 3e-8 for values up to 1, so 4e-7 accepts entries a
    // little off the nearest float but not a neighbouring degree's pair.
    for (int d = 0; d < degreeTableSize; ++d) {
        const double radians = d * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(sinTable[d], std::sin(radians), 4e-7) << d;
        EXPECT_NEAR(cosTable[d], std::cos(radians), 4e-7) << d;
    }
    // These are compared exactly because the tolerance above would hide a small residue: std::sin
    // of the double nearest pi gives about 1.2e-16, not 0. Index 360 must exist too, so the tables
    // need at least 361 entries.
    const struct {
        int degree;
        float sine, cosine;
    } quarterTurns[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}};
    for (const auto& q : quarterTurns) {
        EXPECT_EQ(sinTable[q.degree], q.sine) << q.degree;
        EXPECT_EQ(cosTable[q.degree], q.cosine) << q.degree;
    }
}

TEST(Math, DegreeIndexRoundsBothProductsToSinglePrecision)
{
    // The index is truncated, not rounded to nearest: 0.785398 is about 44.99998 degrees and gives
    // 44.
    const struct {
        double angle;
        int index;
    } cases[] = {
        {0.0, 0},
        {6.283184, 359},
        {1.570796, 89},   // just below a quarter turn
        {0.785398, 44},
        {std::atan(1.0), 45},   // 44 if the first product were kept in double
        {std::atan(4.0 / 3.0), 53},
        {3.14159265358979, 180},   // the first product rounds up to 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DegreeIndex(c.angle), c.index) << c.angle;
    }
}

// Converting a NaN, an infinity or a double beyond int's range to int is undefined in C++, so such
// angles have to be dealt with before the conversion.
TEST(Math, DegreeIndexStaysInsideTheTablesForAnyAngle)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double angles[] = {-0.1,   -6.283184,
                             -1e9,   6.3,
                             7.0,    100.0,
                             1e9,    1e300,
                             -1e300, inf,
                             -inf,   std::numeric_limits<double>::quiet_NaN(),
                             -0.0,   std::numeric_limits<double>::denorm_min()};
    for (double angle : angles) {
        const int index = DegreeIndex(angle);
        EXPECT_GE(index, 0) << angle;
        EXPECT_LT(index, degreeTableSize) << angle;
    }
    // Out-of-range angles wrap to the same whole degree.
    EXPECT_EQ(DegreeIndex(-0.785398 * 2), 270);
    // 6.483184 radians is about 371.46 degrees; less one turn that is 11.46, truncated to 11.
    EXPECT_EQ(DegreeIndex(6.283184 + 0.2), 11);
}

TEST(Math, ProductsAndTransforms)
{
    const Vec3 c = Cross({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.z, 1);
    EXPECT_EQ(Dot({1, 2, 3}, {4, -5, 6}), 12);

    // The matrix is not symmetric, so swapped operands or a mistaken transpose change the results.
    // Row 0 of a times b is 1*(0,1,0) + 2*(0,0,1) + 3*(1,0,0) = (3,1,2), while b times a would
    // start with (4,5,6).
    const Mat3 a = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};
    const Mat3 b = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
    const Mat3 ab = MatMul(a, b);   // columns rotated left
    ExpectRow(ab, 0, 3, 1, 2);
    ExpectRow(ab, 2, 10, 7, 8);

    // Each component is a row of a dotted with the vector: 1 - 3, 4 - 6 and 7 - 10.
    const Vec3 v = TransformVector(a, {1, 0, -1});
    EXPECT_EQ(v.x, -2);
    EXPECT_EQ(v.y, -2);
    EXPECT_EQ(v.z, -3);
    const Vec3 t = TransformVectorTransposed(a, {1, 0, -1});   // row 0 minus row 2
    EXPECT_EQ(t.x, -6);
    EXPECT_EQ(t.y, -6);
    EXPECT_EQ(t.z, -7);
}

TEST(Math, OrientationRows)
{
    const Mat3 identity = Orientation(0, 0, 0);
    ExpectRow(identity, 0, 1, 0, 0);
    ExpectRow(identity, 1, 0, 1, 0);
    ExpectRow(identity, 2, 0, 0, 1);

    // 1.570796 is one whole degree short of a quarter turn in the tables.
    const Mat3 yawed = Orientation(0, 0, 1.570796);
    ExpectRow(yawed, 2, sinTable[89], 0, cosTable[89]);

    // The written-out rows, for angles of 30, 20 and 50 whole degrees.
    const double roll = 30.5 * 3.14159265358979 / 180, pitch = 20.5 * 3.14159265358979 / 180,
                 yaw = 50.5 * 3.14159265358979 / 180;
    // The extra half degree in each angle keeps truncation well away from a whole-degree boundary.
    // Three different angles make swapped arguments or a wrong sign visible in the rows.
    const double sr = sinTable[30], cr = cosTable[30], sp = sinTable[20], cp = cosTable[20],
                 sh = sinTable[50], ch = cosTable[50];
    const Mat3 m = Orientation(roll, pitch, yaw);
    ExpectRow(m, 0, cr * ch, sr, -cr * sh);
    ExpectRow(m, 1, sp * sh - cp * sr * ch, cp * cr, cp * sr * sh + sp * ch);
    ExpectRow(m, 2, sp * sr * ch + cp * sh, -sp * cr, cp * ch - sp * sr * sh);
}

// The transpose inverts a rotation only as far as its rows are orthonormal. Float table entries
// satisfy sin² + cos² = 1 to about 1e-7, which a component of 640 turns into an error near 1e-4,
// hence the wide 1e-3 here.
TEST(Math, TransposedTransformUndoesAnOrientation)
{
    const Vec3 v = {3.5, -120.25, 640};
    for (double roll : {0.0, 0.3, 5.9}) {
        for (double pitch : {0.0, 0.785398, 5.6}) {
            for (double yaw : {0.0, 1.570796, 3.2, 6.28}) {
                const Mat3 m = Orientation(roll, pitch, yaw);
                const Vec3 back = TransformVectorTransposed(m, TransformVector(m, v));
                EXPECT_NEAR(back.x, v.x, 1e-3);
                EXPECT_NEAR(back.y, v.y, 1e-3);
                EXPECT_NEAR(back.z, v.z, 1e-3);
            }
        }
    }
}
