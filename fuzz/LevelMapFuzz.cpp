// SPDX-License-Identifier: MIT
// Fuzz target: the level map reader. The input is the file "levels\levelmap1.lvl".
//
// Whatever the file holds, the table the race reads must keep its shape: guards, the start
// piece, pieces with a mesh slot and a waypoint graph, the end piece and two guards, all inside
// the table.
#include <cstddef>
#include <cstdint>

#include "content/TrackTable.h"
#include "content/Waypoints.h"
#include "fuzz/FuzzSupport.h"
#include "sim/Race.h"

namespace {

bool IsPieceType(int type)
{
    return type >= 1 && type <= 20 && type != startPieceType && type != endPieceType;
}

void CheckTrackTable()
{
    for (int i = 0; i < startSegment; ++i) {
        FUZZ_CHECK(trackTable[i].type == guardType && trackTable[i].graphIndex == -1);
    }
    FUZZ_CHECK(trackTable[startSegment].type == startPieceType);
    int p = startSegment + 1;
    while (p < trackTableSize && trackTable[p].type != endPieceType) {
        FUZZ_CHECK(IsPieceType(trackTable[p].type));
        FUZZ_CHECK(trackTable[p].graphIndex >= 0 && trackTable[p].graphIndex < graphCount - 1);
        FUZZ_CHECK(trackTable[p].x % trackSquare == 0 && trackTable[p].z % trackSquare == 0);
        ++p;
    }
    FUZZ_CHECK(p + 2 < trackTableSize);
    FUZZ_CHECK(trackTable[p + 1].type == guardType && trackTable[p + 1].graphIndex == -1);
    FUZZ_CHECK(trackTable[p + 2].type == guardType && trackTable[p + 2].graphIndex == -1);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchFolder();
    WriteGameFile("levels\\levelmap1.lvl", data, size);
    LoadLevelMap(1);
    CheckTrackTable();
    return 0;
}
