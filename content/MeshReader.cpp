// SPDX-License-Identifier: MIT
// The VRML mesh reader: one point list after "Coordinate3", one face list after "coordIndex";
// everything else in the file is skipped.
//
// The file is read twice, first to count and then to fill, so each array is allocated once at
// its exact size; the second pass reads from the reader's block when it holds the whole file.
// Per-polygon geometry that does not depend on the camera (unit normal, plane
// offset, texture coordinates of the first three corners) is computed here, once.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "content/MeshReader.h"
#include "content/TokenReader.h"

namespace {

constexpr const char* pointKeyword = "Coordinate3";
constexpr const char* listOpen = "[";
constexpr const char* faceKeyword = "coordIndex";
constexpr char listClose = ']';
constexpr int faceEnd = -1;
constexpr int minPolygonCorners = 3;
// Normal components up to this size keep the sign of (P1 - P0) x (P1 - P2); larger ones flip.
constexpr double normalFlipThreshold = 0.00005;
constexpr double texelMax = 63.0;   // texture tiles are 64 x 64 texels

// Characters the keyword scan forgives at the end of a keyword token (at most two).
bool IsKeywordPunctuation(char c) { return c != '\0' && std::strchr("!\",.:;?", c) != nullptr; }

bool IsListClose(const TokenReader& reader) { return reader.token[0] == listClose; }

// Counting pass over the point list: tokens after "[" up to the "]" standing where an x would.
int CountPoints(TokenReader* reader, const char* fileName, int* count)
{
    *count = 0;
    if (SkipToKeyword(reader, pointKeyword) != 0 || SkipToKeyword(reader, listOpen) != 0) {
        ReportRefusal(fileName, "no \"%s\" followed by \"[\"", pointKeyword);
        return meshErrorPoints;
    }
    for (;;) {
        if (!ReadToken(reader)) {
            ReportRefusal(fileName, "the point list does not end with \"]\"");
            return meshErrorPoints;
        }
        if (IsListClose(*reader)) {
            return meshOk;
        }
        if (!ReadToken(reader) || !ReadToken(reader)) {
            ReportRefusal(fileName, "the point list ends inside a point");
            return meshErrorPoints;
        }
        if (++*count > maxMeshElements) {
            ReportRefusal(fileName, "more than %d points", maxMeshElements);
            return meshErrorTooLarge;
        }
    }
}

// Counting pass over the face list: runs of indices ended by -1, up to a "]" standing where
// the first index of a face would.
int CountFaces(TokenReader* reader, const char* fileName, int* count)
{
    *count = 0;
    if (SkipToKeyword(reader, faceKeyword) != 0) {
        ReportRefusal(fileName, "no \"%s\" after the point list", faceKeyword);
        return meshErrorOpen;
    }
    ReadToken(reader);   // the token opening the list, whatever it is
    for (;;) {
        if (!ReadToken(reader)) {
            ReportRefusal(fileName, "the face list does not end with \"]\"");
            return meshErrorFaces;
        }
        if (IsListClose(*reader)) {
            return meshOk;
        }
        while (TokenInt(reader->token) != faceEnd) {
            if (!ReadToken(reader)) {
                ReportRefusal(fileName, "the last face does not end with -1");
                return meshErrorFaces;
            }
        }
        if (++*count > maxMeshElements) {
            ReportRefusal(fileName, "more than %d faces", maxMeshElements);
            return meshErrorTooLarge;
        }
    }
}

// Filling pass over the point list. The file must give what the counting pass found.
int FillPoints(TokenReader* reader, const char* fileName, Mesh* mesh)
{
    if (SkipToKeyword(reader, pointKeyword) != 0 || SkipToKeyword(reader, listOpen) != 0) {
        ReportRefusal(fileName, "no \"%s\" followed by \"[\"", pointKeyword);
        return meshErrorPoints;
    }
    int stored = 0;
    ReadToken(reader);
    while (!IsListClose(*reader) && stored < mesh->vertexCount) {
        MeshVertex& vertex = mesh->vertices[stored++];
        vertex.x = TokenReal(reader->token);
        ReadToken(reader);
        vertex.y = TokenReal(reader->token);
        ReadToken(reader);
        vertex.z = TokenReal(reader->token);
        vertex.projIndex = 0;
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            ReportRefusal(fileName, "point %d: a coordinate beyond the range of numbers", stored);
            return meshErrorPoints;
        }
        ReadToken(reader);
    }
    if (stored != mesh->vertexCount || !IsListClose(*reader)) {
        ReportRefusal(fileName, "the point list changed while it was read");
        return meshErrorPoints;
    }
    return meshOk;
}

// Unit normal and plane offset from the first three corners. The cross product of
// (P1 - P0) and (P1 - P2) points the other way from the face's front, so its larger
// components are flipped; the offset is taken before the flip, which makes it P0 . normal.
bool SetPlane(MeshPolygon* polygon)
{
    const MeshVertex& p0 = *polygon->vertices[0];
    const MeshVertex& p1 = *polygon->vertices[1];
    const MeshVertex& p2 = *polygon->vertices[2];
    const Vec3 a = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const Vec3 b = {p1.x - p2.x, p1.y - p2.y, p1.z - p2.z};
    Vec3 n = Cross(a, b);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(length > 0.0) || !std::isfinite(length)) {
        return false;   // coincident or collinear corners: no plane
    }
    n = {n.x / length, n.y / length, n.z / length};
    const double offset = -Dot({p0.x, p0.y, p0.z}, n);
    double* components[3] = {&n.x, &n.y, &n.z};
    for (double* c : components) {
        if (std::fabs(*c) > normalFlipThreshold) {
            *c = -*c;
        }
    }
    polygon->normal = n;
    polygon->planeOffset = offset;
    return std::isfinite(offset);
}

// Lays the first three corners flat in their plane, P0 at the origin and P1 on the u axis,
// and scales them to fill a texture tile: (u, v) pairs 0..2 in whole texels 0..63.
bool SetTextureCoordinates(MeshPolygon* polygon)
{
    const MeshVertex& p0 = *polygon->vertices[0];
    const MeshVertex& p1 = *polygon->vertices[1];
    const MeshVertex& p2 = *polygon->vertices[2];
    const Vec3 e1 = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const Vec3 e2 = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
    const double l1 = std::sqrt(Dot(e1, e1));
    const double l2 = std::sqrt(Dot(e2, e2));
    // Rounding can carry the cosine of a nearly straight angle just past +-1.
    const double cosine = std::clamp(Dot(e1, e2) / (l1 * l2), -1.0, 1.0);
    const double angle = std::acos(cosine);
    double u[3] = {0.0, l1, l2 * std::cos(angle)};
    const double v[3] = {0.0, 0.0, l2 * std::sin(angle)};
    if (u[2] < 0.0) {   // obtuse at P0: shift so that every u is at least 0
        u[0] -= u[2];
        u[1] -= u[2];
        u[2] = 0.0;
    }
    double maxU = u[0], maxV = v[0];
    for (int i = 1; i < 3; ++i) {
        if (u[i] > maxU) maxU = u[i];
        if (v[i] > maxV) maxV = v[i];
    }
    if (!(maxU > 0.0) || !(maxV > 0.0) || !std::isfinite(maxU) || !std::isfinite(maxV) ||
        !std::isfinite(u[0]) || !std::isfinite(u[1]) || !std::isfinite(u[2])) {
        return false;   // no area to lay out (or a NaN cosine from coincident corners)
    }
    for (int i = 0; i < 3; ++i) {
        polygon->texCoords[i][0] = std::trunc(u[i] / maxU * texelMax);
        polygon->texCoords[i][1] = std::trunc(v[i] / maxV * texelMax);
    }
    return true;
}

// Reads one face starting at the current token, up to and including its -1.
int FillFace(TokenReader* reader, const char* fileName, Mesh* mesh, MeshPolygon* polygon, int face)
{
    int corners = 0;
    while (TokenInt(reader->token) != faceEnd) {
        if (corners < maxPolygonCorners) {
            const int index = TokenInt(reader->token);
            if (index < 0 || index >= mesh->vertexCount) {
                ReportRefusal(fileName, "face %d: index %d outside the %d points", face + 1, index,
                              mesh->vertexCount);
                return meshErrorIndex;
            }
            polygon->vertices[corners] = &mesh->vertices[index];
        }
        ++corners;
        if (!ReadToken(reader)) {
            ReportRefusal(fileName, "the face list changed while it was read");
            return meshErrorFaces;
        }
    }
    if (corners > maxPolygonCorners) {
        ReportRefusal(fileName, "face %d has %d corners, at most %d", face + 1, corners,
                      maxPolygonCorners);
        return meshErrorCorners;
    }
    if (corners < minPolygonCorners) {
        ReportRefusal(fileName, "face %d has %d corners, at least %d", face + 1, corners,
                      minPolygonCorners);
        return meshErrorFewCorners;
    }
    polygon->vertexCount = corners;
    if (!SetPlane(polygon) || !SetTextureCoordinates(polygon)) {
        ReportRefusal(fileName, "face %d: its first three corners span no plane", face + 1);
        return meshErrorDegenerate;
    }
    return meshOk;
}

// Filling pass over the face list. The file must give what the counting pass found.
int FillFaces(TokenReader* reader, const char* fileName, Mesh* mesh, int material)
{
    if (SkipToKeyword(reader, faceKeyword) != 0) {
        ReportRefusal(fileName, "no \"%s\" after the point list", faceKeyword);
        return meshErrorOpen;
    }
    ReadToken(reader);
    ReadToken(reader);
    int stored = 0;
    while (!IsListClose(*reader) && stored < mesh->polygonCount) {
        MeshPolygon* polygon = &mesh->polygons[stored];
        polygon->material = static_cast<int16_t>(material & 0xFFFF);
        const int result = FillFace(reader, fileName, mesh, polygon, stored);
        if (result != meshOk) {
            return result;
        }
        ReadToken(reader);
        ++stored;
    }
    if (stored != mesh->polygonCount || !IsListClose(*reader)) {
        ReportRefusal(fileName, "the face list changed while it was read");
        return meshErrorFaces;
    }
    return meshOk;
}

int ReadMesh(TokenReader* reader, Mesh* mesh, int material, const char* fileName)
{
    int pointCount = 0, faceCount = 0;
    if (!OpenTokens(reader, fileName)) {
        return meshErrorOpen;
    }
    int result = CountPoints(reader, fileName, &pointCount);
    if (result != meshOk) {
        return result;
    }
    std::printf("%d\n", pointCount);
    result = CountFaces(reader, fileName, &faceCount);
    if (result != meshOk) {
        return result;
    }
    std::printf("%d\n", faceCount);

    if (!RewindTokens(reader)) {
        ReportRefusal(fileName, "cannot be read a second time");
        return meshErrorOpen;
    }
    mesh->vertexCount = pointCount;
    mesh->vertices = pointCount > 0 ? new MeshVertex[pointCount]() : nullptr;
    result = FillPoints(reader, fileName, mesh);
    if (result != meshOk) {
        return result;
    }
    mesh->polygonCount = faceCount;
    mesh->polygons = faceCount > 0 ? new MeshPolygon[faceCount]() : nullptr;
    return FillFaces(reader, fileName, mesh, material);
}

}   // namespace

int SkipToKeyword(TokenReader* reader, const char* keyword)
{
    // A keyword token may carry one leading double quote and up to two trailing punctuation
    // characters ("coordIndex," or "\"coordIndex\""); anything else must match exactly.
    while (ReadToken(reader)) {
        char* text = reader->token;
        if (text[0] == '"') {
            ++text;
        }
        for (int i = 0; i < 2; ++i) {
            const size_t length = std::strlen(text);
            if (length > 0 && IsKeywordPunctuation(text[length - 1])) {
                text[length - 1] = '\0';
            }
        }
        if (std::strcmp(text, keyword) == 0) {
            return 0;
        }
    }
    return 1;
}

int LoadMesh(Mesh* mesh, int material, const char* fileName)
{
    *mesh = {};
    TokenReader reader;
    const int result = ReadMesh(&reader, mesh, material, fileName);
    if (result != meshOk) {
        FreeMesh(mesh);   // a refused mesh is left empty, never half-filled
    }
    return result;
}

void FreeMesh(Mesh* mesh)
{
    delete[] mesh->polygons;
    delete[] mesh->vertices;
    *mesh = {};
}
