// SPDX-License-Identifier: MIT
// The VRML mesh reader: keyword scan, lists and counts, per-polygon normal, plane offset and
// texture coordinates, and the files it refuses.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Mesh.h"
#include "content/MeshReader.h"
#include "content/TokenReader.h"
#include "tests/ContentFiles.h"

namespace {

// Load writes its text to Meshes/Test.wrl with a forward slash, then asks for the file by this
// backslash name, so the tests pass only if both spellings reach the same file. MissingFile uses a
// second name that no test here writes.
const char* const meshName = "Meshes\\Test.wrl";

// A file in the usual shape, with the given point and face list contents.
std::string MeshText(const std::string& points, const std::string& faces)
{
    // The newline before each closing bracket is needed: the reader works on whole tokens, and a
    // bracket glued to the last number is not seen as the end of the list, as the last case of
    // RefusedFiles shows.
    return "#VRML V1.0 ascii\nSeparator {\n  Material { diffuseColor 1 1 1 }\n"
           "  Coordinate3 {\n    point [\n" +
           points +
           "\n    ]\n  }\n"
           "  IndexedFaceSet {\n    coordIndex [\n" +
           faces + "\n    ]\n  }\n}\n";
}

// Holds one mesh that is loaded afresh for each text. The mesh owns its vertex and polygon arrays,
// so it is freed before the next load and once more at the end of the test; polygons point into
// the vertex array and must not be used after either.
class MeshReader : public ContentFilesTest {
protected:
    void TearDown() override
    {
        FreeMesh(&mesh_);
        ContentFilesTest::TearDown();
    }

    // Returns the reader's result code and, while captureEach_ is true, leaves what the load
    // printed in stdout_. Pointers taken from an earlier mesh_ are dead after this call.
    int Load(const std::string& text, int material = 7)
    {
        WriteFile("Meshes/Test.wrl", text);
        FreeMesh(&mesh_);
        // Google Test allows one capture of standard output at a time, so a test that has started
        // its own must clear captureEach_ before calling Load. stdout_ then keeps its old value.
        if (!captureEach_) {
            return LoadMesh(&mesh_, material, meshName);
        }
        testing::internal::CaptureStdout();
        const int result = LoadMesh(&mesh_, material, meshName);
        stdout_ = testing::internal::GetCapturedStdout();
        return result;
    }

    // Checks the pointers as well as the counts, so a refusal halfway through a file cannot pass
    // with an array still attached. A file with two empty lists ends in this same state.
    void ExpectEmpty()
    {
        EXPECT_EQ(mesh_.vertexCount, 0);
        EXPECT_EQ(mesh_.polygonCount, 0);
        EXPECT_EQ(mesh_.vertices, nullptr);
        EXPECT_EQ(mesh_.polygons, nullptr);
    }

    // Zeroed so that the FreeMesh at the start of the first Load, or in TearDown after a test that
    // never loaded, finds null pointers and zero counts.
    Mesh mesh_ = {};
    std::string stdout_;
    bool captureEach_ = true;   // false: the test captures standard output itself
};

// Exact comparison is right here because the expected coordinates are whole numbers from 0 to 63.
void ExpectTex(const MeshPolygon& p, int corner, double u, double v)
{
    EXPECT_EQ(p.texCoords[corner][0], u) << "corner " << corner;
    EXPECT_EQ(p.texCoords[corner][1], v) << "corner " << corner;
}

}   // namespace

TEST_F(MeshReader, ReadsPointsFacesAndCounts)
{
    // The numbers mix signs, an exponent, a missing leading zero and attached commas: "-1.5e1,"
    // must give -15 and "+.5" must give 0.5. The second face starts at index 4, the last valid one
    // for five points.
    ASSERT_EQ(
        Load(MeshText("0 0 5, 2 0 5, 0 1 5, 2 1 5,\n-1.5e1, 2.25 +.5", "0, 1, 2, 3, -1,\n4 0 1 -1"),
             0x30007),
        meshOk);
    // The point count is printed first and the face count second, each on its own line.
    EXPECT_EQ(stdout_, "5\n2\n");
    ASSERT_EQ(mesh_.vertexCount, 5);
    ASSERT_EQ(mesh_.polygonCount, 2);
    EXPECT_EQ(mesh_.vertices[4].x, -15);
    EXPECT_EQ(mesh_.vertices[4].y, 2.25);
    EXPECT_EQ(mesh_.vertices[4].z, 0.5);
    EXPECT_EQ(mesh_.vertices[4].projIndex, 0);
    const MeshPolygon& quad = mesh_.polygons[0];
    EXPECT_EQ(quad.vertexCount, 4);
    for (int i = 0; i < 4; ++i) {
        // Corners are stored as addresses inside the mesh's own vertex array, not as indices or
        // copies, so the addresses are what is compared.
        EXPECT_EQ(quad.vertices[i], &mesh_.vertices[i]);
    }
    EXPECT_EQ(quad.material, 7);   // the low 16 bits
    EXPECT_EQ(mesh_.polygons[1].vertices[0], &mesh_.vertices[4]);
    EXPECT_EQ(mesh_.polygons[1].vertexCount, 3);
}

// The reader counts, then goes back to the start and fills. A file longer than the reader's
// block (and a token split across two blocks) must read the same on both passes.
TEST_F(MeshReader, FileLongerThanTheReadBlockReadsWhole)
{
    std::string points, faces;
    const int pointCount = 780;
    // Padding makes the file outgrow two read blocks while its 780 points stay under the limit of
    // 800 that RefusedFiles tests.
    const std::string padding(40, ' ');
    for (int i = 0; i < pointCount; ++i) {
        // Three neighbouring points must not lie on one line, or their face would be refused as
        // degenerate. With y = i * i % 11 the second difference of y is 2 modulo 11, so it is
        // never zero, while x and z grow evenly.
        points += std::to_string(i) + ".25 " + std::to_string(i * i % 11) + " -" +
                  std::to_string(i * 3) + "," + padding + "\n";
    }
    for (int i = 0; i + 2 < pointCount; i += 3) {
        faces += std::to_string(i) + ", " + std::to_string(i + 1) + ", " + std::to_string(i + 2) +
                 ", -1,\n";
    }
    const std::string text = MeshText(points, faces);
    // Guards the test itself: if the block size grows, this fails instead of letting the file
    // quietly fit into fewer blocks.
    ASSERT_GT(text.size(), 2 * sizeof(TokenReader::block));
    ASSERT_EQ(Load(text), meshOk);
    ASSERT_EQ(mesh_.vertexCount, pointCount);
    ASSERT_EQ(mesh_.polygonCount, pointCount / 3);
    for (int i = 0; i < pointCount; ++i) {
        // Quarters and small whole numbers have exact binary forms, so plain equality holds.
        ASSERT_EQ(mesh_.vertices[i].x, i + 0.25) << i;
        ASSERT_EQ(mesh_.vertices[i].y, i * i % 11) << i;
        ASSERT_EQ(mesh_.vertices[i].z, -3.0 * i) << i;
    }
    const MeshPolygon& last = mesh_.polygons[pointCount / 3 - 1];
    // Face 259 is made of points 777, 778 and 779, so its last corner is the last point of the
    // file.
    EXPECT_EQ(last.vertices[2], &mesh_.vertices[pointCount - 1]);
}

TEST_F(MeshReader, MaterialKeepsItsLow16BitsSigned)
{
    const struct {
        int material;
        int16_t stored;
    } cases[] = {{-1, -1}, {6, 6}, {0x18000, -32768}, {0xFFFF, -1}, {-65536 + 3, 3}};
    // For example 0x18000 keeps 0x8000, which as a signed 16-bit number is -32768, and -65536 + 3
    // keeps 3.
    for (const auto& c : cases) {
        ASSERT_EQ(Load(MeshText("0 0 0 1 0 0 0 1 0", "0 1 2 -1"), c.material), meshOk);
        EXPECT_EQ(mesh_.polygons[0].material, c.stored) << c.material;
    }
}

TEST_F(MeshReader, EmptyListsLoadAsAnEmptyMesh)
{
    // Zero faces over zero points is accepted, whereas a face that names a point of an empty list
    // is refused with meshErrorIndex.
    ASSERT_EQ(Load("Coordinate3 { point [ ] } coordIndex [ ]"), meshOk);
    EXPECT_EQ(stdout_, "0\n0\n");
    ExpectEmpty();
}

TEST_F(MeshReader, RightAngleQuadNormalPlaneAndTexture)
{
    // Right angle at P0, |P1 - P0| = 2, |P2 - P0| = 1, in the plane z = 5.
    ASSERT_EQ(Load(MeshText("0 0 5  2 0 5  0 1 5  2 1 5", "0 1 2 3 -1")), meshOk);
    // The edges (2, 0, 0) and (0, 1, 0) cross to (0, 0, 2), which has length 2 and becomes (0, 0,
    // 1). The plane offset is the normal times P0, here 1 * 5.
    const MeshPolygon& p = mesh_.polygons[0];
    EXPECT_EQ(p.normal.x, 0);
    EXPECT_EQ(p.normal.y, 0);
    EXPECT_EQ(p.normal.z, 1);   // (P1 - P0) x (P2 - P0) made unit
    EXPECT_EQ(p.planeOffset, 5);
    // Each texture axis is stretched by its own extent, so the side of length 2 and the side of
    // length 1 both end at 63.
    ExpectTex(p, 0, 0, 0);
    ExpectTex(p, 1, 63, 0);
    ExpectTex(p, 2, 0, 63);
}

TEST_F(MeshReader, ObliqueNormalAndPlaneOffset)
{
    ASSERT_EQ(Load(MeshText("1 0 0  0 1 0  0 0 1", "0 1 2 -1")), meshOk);
    const MeshPolygon& p = mesh_.polygons[0];
    // The edges (-1, 1, 0) and (-1, 0, 1) cross to (1, 1, 1), whose length is the root of 3. The
    // normal times P0 = (1, 0, 0) gives the same third as the offset.
    const double third = 1 / std::sqrt(3.0);
    EXPECT_NEAR(p.normal.x, third, 1e-15);
    EXPECT_NEAR(p.normal.y, third, 1e-15);
    EXPECT_NEAR(p.normal.z, third, 1e-15);
    EXPECT_NEAR(p.planeOffset, third, 1e-15);
    // The offset must hold at each corner, not just at the one it was computed from.
    for (int i = 0; i < 3; ++i) {
        const MeshVertex& v = mesh_.vertices[i];
        EXPECT_NEAR(v.x * p.normal.x + v.y * p.normal.y + v.z * p.normal.z, p.planeOffset, 1e-12);
    }
}

TEST_F(MeshReader, TinyNormalComponentsKeepTheUnflippedSign)
{
    // (P1 - P0) x (P2 - P0) = (0, -1e-5, 1): the y component is at most 0.00005, so it keeps
    // the sign of (P1 - P0) x (P1 - P2), which points the other way.
    ASSERT_EQ(Load(MeshText("0 0 0  1 0 0  0 1 0.00001", "0 1 2 -1")), meshOk);
    const MeshPolygon& p = mesh_.polygons[0];
    // (P1 - P0) x (P1 - P2) is (0, 1e-5, -1). Its z is large enough to be turned to +1, while y
    // stays at +1e-5, so the two components end up with signs from opposite normals.
    EXPECT_GT(p.normal.y, 0.0);
    EXPECT_NEAR(p.normal.y, 1e-5, 1e-9);
    EXPECT_GT(p.normal.z, 0.99);
}

TEST_F(MeshReader, ObtuseTriangleTextureIsShifted)
{
    // Angle at P0 obtuse: U2 = -1 before the shift, so U = 1, 4, 0 and V = 0, 0, 2.
    ASSERT_EQ(Load(MeshText("0 0 0  3 0 0  -1 2 0", "0 1 2 -1")), meshOk);
    const MeshPolygon& p = mesh_.polygons[0];
    ExpectTex(p, 0, 15, 0);   // 1 / 4 * 63 = 15.75, truncated
    ExpectTex(p, 1, 63, 0);
    ExpectTex(p, 2, 0, 63);
}

TEST_F(MeshReader, EightCornersLoadNineFail)
{
    // Nine points, so that index 8 is valid and the nine-corner face fails for its corner count,
    // not for a bad index.
    const std::string points = "0 0 0 1 0 0 2 1 0 2 2 0 1 3 0 0 3 0 -1 2 0 -1 1 0 -0.5 0.5 0";
    ASSERT_EQ(Load(MeshText(points, "0 1 2 3 4 5 6 7 -1")), meshOk);
    EXPECT_EQ(mesh_.polygons[0].vertexCount, 8);
    EXPECT_EQ(mesh_.polygons[0].vertices[7], &mesh_.vertices[7]);
    // A sound triangle comes first, which shows that a late bad face discards the faces before it
    // too.
    EXPECT_EQ(Load(MeshText(points, "0 1 2 -1 0 1 2 3 4 5 6 7 8 -1")), meshErrorCorners);
    ExpectEmpty();
}

TEST_F(MeshReader, KeywordScan)
{
    // The leading space and the spaces around the bracket keep each token separate, so the cases
    // differ in their keywords and brackets alone.
    const std::string body = " 0 0 0 1 0 0 0 1 0 ] ";
    // A keyword still matches in double quotes or with up to two trailing marks such as a comma,
    // but not with a brace attached, three marks or another letter case. A points keyword that is
    // not found gives meshErrorPoints, and a face keyword that is not found gives meshErrorOpen.
    // The face list is searched for after the points, so one placed before them does not count.
    const struct {
        const char* what;
        std::string text;
        int result;
    } cases[] = {
        {"plain", "Coordinate3 [" + body + "coordIndex [ 0 1 2 -1 ]", meshOk},
        {"trailing comma", "Coordinate3, [" + body + "coordIndex, [ 0 1 2 -1 ]", meshOk},
        {"double quotes", "\"Coordinate3\" [" + body + "\"coordIndex\" [ 0 1 2 -1 ]", meshOk},
        {"two trailing marks", "Coordinate3 [" + body + "coordIndex.; [ 0 1 2 -1 ]", meshOk},
        {"tokens between keyword and [", "Coordinate3 { point [" + body + "coordIndex [ 0 1 2 -1 ]",
         meshOk},
        {"a long token before",
         std::string(1000, 'C') + " Coordinate3 [" + body + "coordIndex [ 0 1 2 -1 ]", meshOk},
        {"brace attached", "Coordinate3{ point [" + body + "coordIndex [ 0 1 2 -1 ]",
         meshErrorPoints},
        {"three trailing marks", "Coordinate3 [" + body + "coordIndex,,, [ 0 1 2 -1 ]",
         meshErrorOpen},
        {"other case", "Coordinate3 [" + body + "coordindex [ 0 1 2 -1 ]", meshErrorOpen},
        {"no face list", "Coordinate3 [" + body, meshErrorOpen},
        {"no [ after Coordinate3", "Coordinate3 { point }", meshErrorPoints},
        {"face list before the points", "coordIndex [ 0 1 2 -1 ] Coordinate3 [" + body,
         meshErrorOpen},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.text), c.result) << c.what;
        if (c.result == meshOk) {
            EXPECT_EQ(mesh_.polygonCount, 1) << c.what;
        } else {
            ExpectEmpty();
        }
    }
}

// Every refused file leaves the mesh empty (nothing allocated, so ASan sees no leak) and
// returns its own code; none may read outside the point list or divide by zero.
TEST_F(MeshReader, RefusedFiles)
{
    const std::string triangle = "0 0 0  1 0 0  0 1 0";
    // The first three points are (0, 0), (1, 1) and (2, 4), which are not on one line, so the face
    // 0 1 2 is sound and the point count alone decides the result.
    auto points = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += std::to_string(i) + " " + std::to_string(i * i % 7) + " 0\n";
        }
        return text;
    };
    std::string manyFaces;
    // The bound is inclusive, giving 801 faces, one more than the limit.
    for (int i = 0; i <= 800; ++i) {
        manyFaces += "0 1 2 -1\n";
    }
    const std::string manyPoints = points(801);
    const struct {
        const char* what;
        std::string text;
        int result;
    } cases[] = {
        {"index past the points", MeshText(triangle, "0 1 3 -1"), meshErrorIndex},
        {"negative index", MeshText(triangle, "0 -2 1 -1"), meshErrorIndex},
        {"index of an empty point list", MeshText("", "0 1 2 -1"), meshErrorIndex},
        {"two corners", MeshText(triangle, "0 1 -1"), meshErrorFewCorners},
        {"no corners", MeshText(triangle, "0 1 2 -1 -1"), meshErrorFewCorners},
        {"coincident corners", MeshText(triangle, "0 0 1 -1"), meshErrorDegenerate},
        {"collinear corners", MeshText("0 0 0 1 1 1 3 3 3", "0 1 2 -1"), meshErrorDegenerate},
        {"coordinate beyond range", MeshText("0 0 0 1 0 0 0 1e999 0", "0 1 2 -1"), meshErrorPoints},
        {"801 points", MeshText(manyPoints, "0 1 2 -1"), meshErrorTooLarge},
        {"801 faces", MeshText(triangle, manyFaces), meshErrorTooLarge},
        {"point list never closed", "Coordinate3 [ 0 0 0 1 0 0", meshErrorPoints},
        {"point list ends inside a point", "Coordinate3 [ 0 0 0 1", meshErrorPoints},
        {"face list never closed", "Coordinate3 [ " + triangle + " ] coordIndex [ 0 1 2 -1",
         meshErrorFaces},
        {"face without -1 at the end", "Coordinate3 [ " + triangle + " ] coordIndex [ 0 1 2",
         meshErrorFaces},
        {"bracket glued to the last point", "Coordinate3 [ " + triangle + "] coordIndex [ ]",
         meshErrorPoints},
    };
    // Each case is loaded over the same mesh_, and the emptiness check runs after each one, so one
    // refusal cannot hide behind the next.
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.text), c.result) << c.what;
        ExpectEmpty();
    }
    // One face line, "0 1 2 -1" with its newline, is nine characters, so substr(9) drops exactly
    // one face and leaves 800.
    EXPECT_EQ(Load(MeshText(points(800), manyFaces.substr(9))), meshOk) << "800 of each fit";
}

TEST_F(MeshReader, MissingFile)
{
    testing::internal::CaptureStdout();
    // A file that cannot be opened shares its code with a file lacking a face list; the printed
    // message is what tells them apart.
    EXPECT_EQ(LoadMesh(&mesh_, 7, "Meshes\\Nothing.wrl"), meshErrorOpen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot open file\n");
    ExpectEmpty();
}

// Damaged copies of a sound file: whatever the reader makes of them, a loaded mesh is one the
// renderer can use and a refused one is empty.
TEST_F(MeshReader, DamagedFilesNeverYieldABrokenMesh)
{
    // The sound file is a box of eight points with six four-cornered faces, so any index above 7
    // is out of range.
    const std::string sound = MeshText(
        "0 0 0, 4 0 0, 4 3 0, 0 3 0, 0 0 2, 4 0 2, 4 3 2, 0 3 2",
        "0 1 2 3 -1, 4 5 6 7 -1, 0 1 5 4 -1, 1 2 6 5 -1, 2 3 7 6 -1, 3 0 4 7 -1");
    // The pieces are chosen to hit the format's structure: list ends, brackets, an index past the
    // points, an overflowing number and stray keywords.
    const char* replacements[] = {"-1", "]",  "[",  "9",  "0",          "1e999",      "x",
                                  "  ", "\n", "-7", "3,", "coordIndex", "Coordinate3"};
    // The fixed seed repeats the same damage on each run, so a failing text can be reproduced.
    std::mt19937 random(11);
    int loaded = 0;
    captureEach_ = false;
    testing::internal::CaptureStdout();
    for (int round = 0; round < 300; ++round) {
        std::string text = sound;
        for (int edits = 1 + random() % 3; edits > 0; --edits) {
            const size_t at = random() % text.size();
            const size_t length = random() % 4;
            // A length of 0 inserts without removing, and a length that runs past the end is cut
            // short by replace. The size is read again for each edit because the previous one may
            // have changed it.
            text.replace(at, length, replacements[random() % std::size(replacements)]);
        }
        const int result = Load(text);
        if (result != meshOk) {
            ExpectEmpty();
            continue;
        }
        ++loaded;
        for (int i = 0; i < mesh_.polygonCount; ++i) {
            const MeshPolygon& p = mesh_.polygons[i];
            ASSERT_GE(p.vertexCount, 3) << text;
            ASSERT_LE(p.vertexCount, maxPolygonCorners) << text;
            for (int k = 0; k < p.vertexCount; ++k) {
                ASSERT_GE(p.vertices[k], mesh_.vertices) << text;
                ASSERT_LT(p.vertices[k], mesh_.vertices + mesh_.vertexCount) << text;
            }
            // Just the first three corners are checked, since these are the ones the reader's
            // texture tests define.
            for (int k = 0; k < 3; ++k) {
                ASSERT_GE(p.texCoords[k][0], 0) << text;
                ASSERT_LE(p.texCoords[k][0], 63) << text;
                ASSERT_GE(p.texCoords[k][1], 0) << text;
                ASSERT_LE(p.texCoords[k][1], 63) << text;
            }
            ASSERT_TRUE(std::isfinite(p.planeOffset)) << text;
            ASSERT_NEAR(Dot(p.normal, p.normal), 1.0, 1e-6) << text;
        }
    }
    testing::internal::GetCapturedStdout();
    // Without this floor the loop could pass by refusing nearly everything and never checking a
    // loaded mesh.
    EXPECT_GT(loaded, 30);
}

TEST(TokenNumbers, IntegersAndReals)
{
    // Both conversions read the longest numeric start and give 0 when there is none. An exponent
    // without digits is dropped, so "2e" is 2, and hexadecimal, "inf" and "nan" are not
    // recognised. Integers stop at the limits of int instead of wrapping: "99999999999" gives
    // 2147483647.
    const struct {
        const char* token;
        int integer;
        double real;
    } cases[] = {
        {"3", 3, 3},
        {"3,", 3, 3},
        {"-1", -1, -1},
        {"+7x", 7, 7},
        {"1.5,", 1, 1.5},
        {"-.25", 0, -0.25},
        {"2e3", 2, 2000},
        {"2e", 2, 2},
        {"1.5e-1]", 1, 0.15},
        {"]", 0, 0},
        {"x1", 0, 0},
        {"-", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"0x10", 0, 0},
        {"", 0, 0},
        {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483647 - 1, -99999999999.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TokenInt(c.token), c.integer) << c.token;
        EXPECT_DOUBLE_EQ(TokenReal(c.token), c.real) << c.token;
    }
}

// Reals are converted without strtod (whose decimal point follows the locale); the result must
// be strtod's in the "C" locale to the last bit, including where rounding is close, where the
// digits outgrow a double, and beyond the range of a double either way.
TEST(TokenNumbers, RealsEqualStrtodBitForBit)
{
    // Some entries sit on rounding edges. 9007199254740993 is 2^53 + 1, halfway between two
    // doubles, and rounds to the even one, 9007199254740992. The two 2.47e-324 values lie just
    // below and just above half the smallest double, so one becomes 0 and the other that smallest
    // value.
    std::vector<std::string> tokens = {
        "0.1",
        "0.3",
        "-0",
        "-0.0",
        "+.5",
        "123456789012345",
        "1234567890123456",
        "9007199254740993",
        "0.000000000000000000001",
        "0.0000000000000000000001",
        "00000000000000000000012.5",
        "3.141592653589793",
        "2.718281828459045235360287",
        "179769313486231570000000000000000000",
        "4.9e-324",
        "1.0000000000000002",
        "7.",
        "1e400",
        "-1e400",
        "+1e99999",
        "1e-400",
        "-1e-400",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "1.7976931348623159e308",
        "0.0001e-320",
        "100000e-330",
    };
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = static_cast<int>(random() % 18);
        // A whole number from -1000000 to 999999 is scaled by a power of two from -30 to 9, so
        // magnitudes reach about 5.1e8.
        const double value = std::ldexp(static_cast<double>(random() % 2000000) - 1000000.0,
                                        static_cast<int>(random() % 40) - 30);
        // The longest text has a sign, nine digits, a point and 17 decimals, well within 64
        // characters.
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        tokens.push_back(text);
    }
    for (const std::string& token : tokens) {
        // A program starts in the "C" locale, where strtod takes a point as the decimal mark;
        // changing the locale in this process would change the expected values.
        const double expected = std::strtod(token.c_str(), nullptr);
        const double got = TokenReal(token.c_str());
        // Comparing bytes tells -0 from 0, which == would treat as equal, so the sign of "-0" and
        // "-1e-400" is checked too.
        ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << token << ": " << got;
    }
}
