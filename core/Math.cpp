// SPDX-License-Identifier: MIT
// Vector and matrix arithmetic, the whole-degree sine and cosine tables and the rotations.
#include "core/Math.h"

#include <cmath>

// Sines and cosines of 0..360 whole degrees, each the single-precision value nearest the exact
// one (error below 4e-7); multiples of 90 degrees hold exactly 0, 1 or -1.
constexpr float sinTable[degreeTableSize] = {
    0.0f,          0.0174524058f,  0.0348994955f,  0.0523359552f,  0.0697564706f,  0.0871557444f,
    0.104528464f,  0.121869341f,   0.139173105f,   0.156434461f,   0.173648179f,   0.190808997f,
    0.207911685f,  0.224951059f,   0.241921902f,   0.258819044f,   0.275637358f,   0.29237169f,
    0.309017003f,  0.325568169f,   0.342020154f,   0.35836795f,    0.37460658f,    0.390731126f,
    0.406736642f,  0.42261827f,    0.438371152f,   0.453990489f,   0.469471574f,   0.484809607f,
    0.5f,          0.515038073f,   0.529919267f,   0.544639051f,   0.559192896f,   0.57357645f,
    0.587785244f,  0.601815045f,   0.615661502f,   0.629320383f,   0.642787635f,   0.656059027f,
    0.669130623f,  0.681998372f,   0.694658399f,   0.707106769f,   0.719339788f,   0.7313537f,
    0.74314481f,   0.754709601f,   0.766044438f,   0.777145982f,   0.788010776f,   0.798635483f,
    0.809017003f,  0.819152057f,   0.829037547f,   0.838670552f,   0.848048091f,   0.857167304f,
    0.866025388f,  0.874619722f,   0.882947564f,   0.891006529f,   0.898794055f,   0.906307817f,
    0.91354543f,   0.920504868f,   0.927183867f,   0.933580399f,   0.939692616f,   0.945518553f,
    0.95105654f,   0.956304729f,   0.96126169f,    0.965925813f,   0.970295727f,   0.974370062f,
    0.978147626f,  0.981627166f,   0.98480773f,    0.987688363f,   0.990268052f,   0.992546141f,
    0.994521916f,  0.99619472f,    0.997564077f,   0.99862951f,    0.999390841f,   0.99984771f,
    1.0f,          0.99984771f,    0.999390841f,   0.99862951f,    0.997564077f,   0.99619472f,
    0.994521916f,  0.992546141f,   0.990268052f,   0.987688363f,   0.98480773f,    0.981627166f,
    0.978147626f,  0.974370062f,   0.970295727f,   0.965925813f,   0.96126169f,    0.956304729f,
    0.95105654f,   0.945518553f,   0.939692616f,   0.933580399f,   0.927183867f,   0.920504868f,
    0.91354543f,   0.906307817f,   0.898794055f,   0.891006529f,   0.882947564f,   0.874619722f,
    0.866025388f,  0.857167304f,   0.848048091f,   0.838670552f,   0.829037547f,   0.819152057f,
    0.809017003f,  0.798635483f,   0.788010776f,   0.777145982f,   0.766044438f,   0.754709601f,
    0.74314481f,   0.7313537f,     0.719339788f,   0.707106769f,   0.694658399f,   0.681998372f,
    0.669130623f,  0.656059027f,   0.642787635f,   0.629320383f,   0.615661502f,   0.601815045f,
    0.587785244f,  0.57357645f,    0.559192896f,   0.544639051f,   0.529919267f,   0.515038073f,
    0.5f,          0.484809607f,   0.469471574f,   0.453990489f,   0.438371152f,   0.42261827f,
    0.406736642f,  0.390731126f,   0.37460658f,    0.35836795f,    0.342020154f,   0.325568169f,
    0.309017003f,  0.29237169f,    0.275637358f,   0.258819044f,   0.241921902f,   0.224951059f,
    0.207911685f,  0.190808997f,   0.173648179f,   0.156434461f,   0.139173105f,   0.121869341f,
    0.104528464f,  0.0871557444f,  0.0697564706f,  0.0523359552f,  0.0348994955f,  0.0174524058f,
    0.0f,          -0.0174524058f, -0.0348994955f, -0.0523359552f, -0.0697564706f, -0.0871557444f,
    -0.104528464f, -0.121869341f,  -0.139173105f,  -0.156434461f,  -0.173648179f,  -0.190808997f,
    -0.207911685f, -0.224951059f,  -0.241921902f,  -0.258819044f,  -0.275637358f,  -0.29237169f,
    -0.309017003f, -0.325568169f,  -0.342020154f,  -0.35836795f,   -0.37460658f,   -0.390731126f,
    -0.406736642f, -0.42261827f,   -0.438371152f,  -0.453990489f,  -0.469471574f,  -0.484809607f,
    -0.5f,         -0.515038073f,  -0.529919267f,  -0.544639051f,  -0.559192896f,  -0.57357645f,
    -0.587785244f, -0.601815045f,  -0.615661502f,  -0.629320383f,  -0.642787635f,  -0.656059027f,
    -0.669130623f, -0.681998372f,  -0.694658399f,  -0.707106769f,  -0.719339788f,  -0.7313537f,
    -0.74314481f,  -0.754709601f,  -0.766044438f,  -0.777145982f,  -0.788010776f,  -0.798635483f,
    -0.809017003f, -0.819152057f,  -0.829037547f,  -0.838670552f,  -0.848048091f,  -0.857167304f,
    -0.866025388f, -0.874619722f,  -0.882947564f,  -0.891006529f,  -0.898794055f,  -0.906307817f,
    -0.91354543f,  -0.920504868f,  -0.927183867f,  -0.933580399f,  -0.939692616f,  -0.945518553f,
    -0.95105654f,  -0.956304729f,  -0.96126169f,   -0.965925813f,  -0.970295727f,  -0.974370062f,
    -0.978147626f, -0.981627166f,  -0.98480773f,   -0.987688363f,  -0.990268052f,  -0.992546141f,
    -0.994521916f, -0.99619472f,   -0.997564077f,  -0.99862951f,   -0.999390841f,  -0.99984771f,
    -1.0f,         -0.99984771f,   -0.999390841f,  -0.99862951f,   -0.997564077f,  -0.99619472f,
    -0.994521916f, -0.992546141f,  -0.990268052f,  -0.987688363f,  -0.98480773f,   -0.981627166f,
    -0.978147626f, -0.974370062f,  -0.970295727f,  -0.965925813f,  -0.96126169f,   -0.956304729f,
    -0.95105654f,  -0.945518553f,  -0.939692616f,  -0.933580399f,  -0.927183867f,  -0.920504868f,
    -0.91354543f,  -0.906307817f,  -0.898794055f,  -0.891006529f,  -0.882947564f,  -0.874619722f,
    -0.866025388f, -0.857167304f,  -0.848048091f,  -0.838670552f,  -0.829037547f,  -0.819152057f,
    -0.809017003f, -0.798635483f,  -0.788010776f,  -0.777145982f,  -0.766044438f,  -0.754709601f,
    -0.74314481f,  -0.7313537f,    -0.719339788f,  -0.707106769f,  -0.694658399f,  -0.681998372f,
    -0.669130623f, -0.656059027f,  -0.642787635f,  -0.629320383f,  -0.615661502f,  -0.601815045f,
    -0.587785244f, -0.57357645f,   -0.559192896f,  -0.544639051f,  -0.529919267f,  -0.515038073f,
    -0.5f,         -0.484809607f,  -0.469471574f,  -0.453990489f,  -0.438371152f,  -0.42261827f,
    -0.406736642f, -0.390731126f,  -0.37460658f,   -0.35836795f,   -0.342020154f,  -0.325568169f,
    -0.309017003f, -0.29237169f,   -0.275637358f,  -0.258819044f,  -0.241921902f,  -0.224951059f,
    -0.207911685f, -0.190808997f,  -0.173648179f,  -0.156434461f,  -0.139173105f,  -0.121869341f,
    -0.104528464f, -0.0871557444f, -0.0697564706f, -0.0523359552f, -0.0348994955f, -0.0174524058f,
    0.0f,
};

namespace {

// DegreeIndex wraps with its own literal 360, so this pair serves only the building of the cosine
// table.
constexpr int quarterTurnDegrees = 90;
constexpr int fullTurnDegrees = 360;

// A function cannot return a bare array, so the table is wrapped in a struct that the constexpr
// function below can build and hand back by value.
struct DegreeTable {
    float of[degreeTableSize];
};

// The cosine of d degrees is the sine of d + 90 degrees: the same nearest single-precision
// values, so the cosines are the sines read a quarter turn on.
constexpr DegreeTable SinesAQuarterTurnOn()
{
    // The braces zero the array first; before C++20 a constexpr function may not declare an
    // uninitialised variable.
    DegreeTable table{};
    for (int d = 0; d < degreeTableSize; ++d) {
        // The remainder keeps the index within 0 to 359. Entry 300 reads sine 390 % 360 = 30,
        // which is 0.5, and entry 360 reads sine 450 % 360 = 90, which is 1, the same as entry 0.
        table.of[d] = sinTable[(d + quarterTurnDegrees) % fullTurnDegrees];
    }
    return table;
}

// Computed at compile time, which requires sinTable to stay constexpr as well. No start-up code
// fills it, so static initialisers elsewhere can already read it.
constexpr DegreeTable cosines = SinesAQuarterTurnOn();

}   // namespace

// A reference bound to the array inside the struct: callers index it like sinTable, and no second
// copy of the values exists.
const float (&cosTable)[degreeTableSize] = cosines.of;

// Operand order sets the sign: x cross y, (1,0,0) and (0,1,0), gives (0,0,1), and swapping them
// gives (0,0,-1). Parallel operands or a zero vector give zero, up to rounding, so check the
// length before normalising the result.
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Rows of a times columns of b. Passed to TransformVector, the product acts as b first and then a,
// so the factor written last is applied first.
Mat3 MatMul(const Mat3& a, const Mat3& b)
{
    // Built apart from the operands, since each entry still needs the old values of a whole row
    // and column. The loops set all nine entries.
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        }
    }
    return r;
}

// Treats v as a column vector: each result component is the dot product of one matrix row with v.
Vec3 TransformVector(const Mat3& m, const Vec3& v)
{
    return {Dot(MatRow(m, 0), v), Dot(MatRow(m, 1), v), Dot(MatRow(m, 2), v)};
}

// Takes dot products with the columns instead of the rows. For a rotation the transpose is the
// inverse, so this undoes TransformVector up to rounding, without building a second matrix. A
// matrix that scales or shears is not undone this way.
Vec3 TransformVectorTransposed(const Mat3& m, const Vec3& v)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// The game's arithmetic is meant to run at single precision; the index depends on it (atan(1)
// must give 45, not 44), so both products are rounded to float explicitly. The constant is
// slightly below 1/pi on purpose: angles just under a whole degree stay in the lower entry.
int DegreeIndex(double angle)
{
    constexpr double radiansToHalfTurns = 0.3183098861;
    constexpr double degreesPerHalfTurn = 180.0;
    // For atan(1) the double product falls just short of 0.25, and rounding to float snaps it to
    // 0.25, which gives 45 degrees. Left in double it would come to about 44.99999999 and truncate
    // to 44.
    const float halfTurns = static_cast<float>(angle * radiansToHalfTurns);
    const float degrees = static_cast<float>(halfTurns * degreesPerHalfTurn);
    // The value is not negative here, so the cast rounds down. Values from 360 up to the table's
    // end read the last entry, equal to entry 0. Not-a-number fails both comparisons and goes on
    // to the finite test.
    if (degrees >= 0.0f && degrees < static_cast<float>(degreeTableSize)) {
        return static_cast<int>(degrees);
    }
    // Outside the callers' range: not a number or infinite reads entry 0; anything else wraps
    // by whole turns, rounding down, so -0.5 degrees reads entry 359 like 359.5 degrees would.
    if (!std::isfinite(degrees)) {
        // Must come before the wrap: fmod of an infinity is not a number, and converting that to
        // int is undefined.
        return 0;
    }
    // Reducing before the cast keeps large angles within int. fmod keeps the sign, so floor yields
    // -360 to 359: 725 degrees gives 5, while -0.5 gives -1 and becomes 359 below.
    int index = static_cast<int>(std::floor(std::fmod(static_cast<double>(degrees), 360.0)));
    if (index < 0) {
        index += 360;
    }
    return index;
}

namespace {

struct SineCosine {
    double s, c;
};

// Takes radians. Both values come from one index, so they belong to the same whole degree and
// their squares sum to 1 within rounding. The fraction is dropped: 45.9 degrees uses the entries
// for 45.
SineCosine TableSineCosine(double angle)
{
    const int index = DegreeIndex(angle);
    return {static_cast<double>(sinTable[index]), static_cast<double>(cosTable[index])};
}

}   // namespace

// With TransformVector a positive angle turns +x toward -y: a quarter turn takes (1,0,0) to
// (0,-1,0). TransformVectorTransposed turns the other way.
Mat3 RotationZ(double angle)
{
    const SineCosine t = TableSineCosine(angle);
    return {{{t.c, t.s, 0.0}, {-t.s, t.c, 0.0}, {0.0, 0.0, 1.0}}};
}

// Same sense about x: a positive angle turns +y toward -z.
Mat3 RotationX(double angle)
{
    const SineCosine t = TableSineCosine(angle);
    return {{{1.0, 0.0, 0.0}, {0.0, t.c, t.s}, {0.0, -t.s, t.c}}};
}

// Same sense about y: a positive angle turns +z toward -x. That is why the minus sign sits in the
// top row here, not in a lower one.
Mat3 RotationY(double angle)
{
    const SineCosine t = TableSineCosine(angle);
    return {{{t.c, 0.0, -t.s}, {0.0, 1.0, 0.0}, {t.s, 0.0, t.c}}};
}

// Under TransformVector yaw acts first, then roll, then pitch, which is not the parameter order.
// Rotations about different axes do not commute, so reordering the factors changes the result.
// TransformVectorTransposed undoes them in reverse, pitch first.
Mat3 Orientation(double roll, double pitch, double yaw)
{
    return MatMul(RotationX(pitch), MatMul(RotationZ(roll), RotationY(yaw)));
}
