// SPDX-License-Identifier: MIT
// The game's step of a race pass and the entries it adds to the draw list.
#include "sim/RaceStep.h"

#include <cstdint>

#include "content/MeshCatalogue.h"
#include "content/TrackTable.h"
#include "sim/Camera.h"
#include "sim/Opponents.h"
#include "sim/Player.h"
#include "sim/Driving.h"

namespace {

constexpr int partsPerOpponent = 3;      // a vehicle is drawn as three part meshes
constexpr int opponentSegmentSpan = 2;   // opponents on firstVisibleSegment .. + 2 are drawn

bool AppendEntry(const Mesh* mesh, int32_t segment, int32_t opponent)
{
    if (drawCount < 0 || drawCount >= drawListSize) {
        return false;
    }
    drawList[drawCount++] = {mesh, segment, opponent};
    return true;
}

bool ValidSegment(int32_t segment) { return segment >= 0 && segment < trackTableSize; }

}   // namespace

void AppendBeamEntry()
{
    int count = drawCount < drawListSize ? drawCount : drawListSize;
    for (int e = 0; e < count; ++e) {
        int32_t segment = drawList[e].entrySegment;
        if (!ValidSegment(segment)) {
            continue;
        }
        int32_t type = trackTable[segment].type;
        if (type == startPieceType || type == endPieceType) {
            AppendEntry(&meshCatalogue.trackPlain[beamSlot], segment, -1);
            return;
        }
    }
}

void AppendOpponentEntries(int opponent)
{
    if (opponent < 0 || opponent >= opponentTotal) {
        return;
    }
    int32_t segment = opponents[opponent].segment;
    if (segment < firstVisibleSegment || segment > firstVisibleSegment + opponentSegmentSpan ||
        drawCount < 0 || drawCount > drawListSize - partsPerOpponent) {
        return;
    }
    AppendEntry(&meshCatalogue.opponentB[opponent], segment, opponent);
    AppendEntry(&meshCatalogue.opponentW[opponent], segment, opponent);
    AppendEntry(&meshCatalogue.opponentA[opponent], segment, opponent);
}

void RaceStep()
{
    UpdatePlayer();   // moves the player and rebuilds the first 9 or 12 entries
    for (DrawEntry& entry : drawList) {
        entry.entryOpponent = -1;
    }
    AppendBeamEntry();
    for (int i = 0; i < opponentTotal; ++i) {
        UpdateOpponent(i);
        AppendOpponentEntries(i);
    }
}
