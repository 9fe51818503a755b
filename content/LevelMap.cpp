// SPDX-License-Identifier: MIT
// Level map files and the track segment table.
//
// A level file is a list of entries "direction piece" ended by -1 in direction position. The
// file is read and checked whole before the table is touched, so a refused file never leaves
// the table half-written: the race then runs on the minimal level (start, end, guards).
#include "content/LevelMap.h"

#include <cstdio>

#include "content/TokenReader.h"
#include "content/TrackTable.h"

const int32_t pieceCodeType[maxPieceCode] = {4, 4,  20, 2, 12, 13, 5, 15, 1,  14, 11, 6,
                                             3, 16, 19, 2, 1,  13, 5, 14, 11, 12, 6,  3,
                                             8, 9,  10, 7, 9,  10, 7, 8,  16, 19, 20, 15};

namespace {

constexpr int levelTerminator = -1;
constexpr int directionCount = 4;   // direction codes 1..4
constexpr int startGraph = 36;
constexpr int endGraph = 3;
constexpr int guardGraph = -1;

// Direction code 1..4 -> the unit step it makes (the previous segment's nextDir).
const Vec3 directionStep[directionCount] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};

constexpr Vec3 zeroDir = {0, 0, 0};
constexpr Vec3 towardPlusZ = {0, 0, 1};
constexpr Vec3 towardMinusZ = {0, 0, -1};

struct LevelEntry {
    int direction;   // 1..4
    int pieceCode;   // 1..36
};

struct LevelFile {
    LevelEntry entries[maxLevelPieces];
    int count;
};

TrackSegment Segment(int type, int graphIndex, Vec3 nextDir, Vec3 prevDir, int x, int z)
{
    return {type, graphIndex, nextDir, prevDir, x, 0, z};
}

Vec3 Negated(const Vec3& v) { return {-v.x, -v.y, -v.z}; }

// Reads and checks the whole file. Returns false (after saying why) when it is refused.
bool ReadLevelFile(TokenReader* reader, const char* fileName, LevelFile* level)
{
    level->count = 0;
    for (;;) {
        if (!ReadToken(reader)) {
            ReportRefusal(fileName, "ends without the terminator -1");
            return false;
        }
        const int direction = TokenInt(reader->token);
        if (direction == levelTerminator) {
            return true;
        }
        if (direction < 1 || direction > directionCount) {
            ReportRefusal(fileName, "entry %d: direction code %d outside 1 to 4", level->count + 1,
                          direction);
            return false;
        }
        if (level->count == maxLevelPieces) {
            ReportRefusal(fileName, "more than %d pieces", maxLevelPieces);
            return false;
        }
        if (!ReadToken(reader)) {
            ReportRefusal(fileName, "entry %d has no piece code", level->count + 1);
            return false;
        }
        const int pieceCode = TokenInt(reader->token);
        if (pieceCode < 1 || pieceCode > maxPieceCode) {
            ReportRefusal(fileName, "entry %d: piece code %d outside 1 to 36", level->count + 1,
                          pieceCode);
            return false;
        }
        level->entries[level->count++] = {direction, pieceCode};
    }
}

// Records 3 .. N + 5 from the checked entries; records 0 to 2 are already written.
void BuildTrack(const LevelFile& level)
{
    int x = 0, z = 0;
    int p = startSegment;
    for (int i = 0; i < level.count; ++i) {
        const LevelEntry& entry = level.entries[i];
        const Vec3& step = directionStep[entry.direction - 1];
        ++p;
        x += static_cast<int>(step.x) * trackSquare;
        z += static_cast<int>(step.z) * trackSquare;
        trackTable[p - 1].nextDir = step;
        TrackSegment& segment = trackTable[p];
        segment.prevDir = Negated(step);
        segment.x = x;
        segment.y = 0;
        segment.z = z;
        segment.graphIndex = entry.pieceCode - 1;
        segment.type = pieceCodeType[entry.pieceCode - 1];
    }
    // The end piece always lies one square toward +z, so the last piece must lead there.
    trackTable[p].nextDir = towardPlusZ;
    trackTable[p + 1] = Segment(endPieceType, endGraph, zeroDir, towardMinusZ, x, z + trackSquare);
    trackTable[p + 2] = Segment(guardType, guardGraph, zeroDir, zeroDir, 0, 0);
    trackTable[p + 3] = Segment(guardType, guardGraph, zeroDir, zeroDir, 0, 0);
}

}   // namespace

int ReadLevelMap(int levelNumber)
{
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "levels\\levelmap%d.lvl", levelNumber);

    trackTable[0] = Segment(guardType, guardGraph, towardPlusZ, zeroDir, 0, 0);
    trackTable[1] = Segment(guardType, guardGraph, towardPlusZ, zeroDir, 0, 0);
    trackTable[startSegment] = Segment(startPieceType, startGraph, towardPlusZ, towardMinusZ, 0, 0);

    // A missing or refused file gives the level of no pieces: start, end, guards.
    LevelFile level;
    TokenReader reader;
    int result = 0;
    if (!OpenTokens(&reader, fileName)) {
        level.count = 0;
        result = -1;
    } else if (!ReadLevelFile(&reader, fileName, &level)) {
        level.count = 0;
        result = -1;
    }
    CloseTokens(&reader);
    BuildTrack(level);
    return result;
}
