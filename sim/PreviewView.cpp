// SPDX-License-Identifier: MIT
// The vehicle selection screen's scene (see PreviewView.h).
#include "sim/PreviewView.h"

#include "content/MeshCatalogue.h"
#include "core/Math.h"
#include "sim/Camera.h"
#include "sim/Player.h"

int32_t previewSpin = 0;   // whole degrees; not reset when the screen is entered again
Vec3 previewDirection = {0, 0, 1};

namespace {

constexpr int fullTurn = 360;
constexpr double previewRise = 0.4;   // height component of the turning direction

}   // namespace

void SetUpPreviewView(int vehicle)
{
    // The eye at the origin looking along +z, y up.
    player.heading = 0;
    player.pitch = 0;
    player.roll = 0;
    BuildViewOrientation();
    player.position = {0, 0, 0};

    const int v = vehicle;
    drawList[0] = {&meshCatalogue.opponentB[v], 0, v};
    drawList[1] = {&meshCatalogue.opponentW[v], 0, v};
    drawList[2] = {&meshCatalogue.opponentA[v], 0, v};
    drawCount = previewParts;

    previewSpin = (previewSpin + 1) % fullTurn;
    if (previewSpin < 0) {
        previewSpin += fullTurn;
    }
    // One degree a pass about the vertical, raised a little.
    previewDirection = {sinTable[previewSpin], previewRise, cosTable[previewSpin]};
}
