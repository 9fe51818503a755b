// SPDX-License-Identifier: MIT
// Drawing of the current screen each pass, and the sources the 3D screens draw from.
#pragma once

#include <cstdint>

#include "render/Spans.h"   // the sources: backgroundPixels, textureSlots

struct Picture;

// The draw step of every pass (see Drawing.cpp for its order).
void DrawFrame();
// One pass of the race: the game's step, its effects, the drawing of the view.
void RaceFrame();
// One pass of the vehicle selection: the turning model of the highlighted vehicle, drawn.
void PreviewFrame();
void UsePicturePalette(const Picture* picture);
void SetRenderSources(const Picture* background, const Picture* textures);
