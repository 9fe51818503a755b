// SPDX-License-Identifier: MIT
// The vehicle selection screen's turning model and its three parameter bars, drawn from the
// view it is handed (the game fills it from the selection screen's scene).
#pragma once

#include "render/View.h"

struct DrawingSurface;

// Everything of a preview frame up to the pixels: the view's listed parts, each turned by its
// direction, through the pipeline, the spans and the view's bars (speed, health, agility).
void BuildPreviewSpans(const View& view);
// Writes the spans into surface between the platform's begin and end of direct access; nothing
// when there is no surface or it is not the 8-bit one.
void DrawPreviewSpans(DrawingSurface* surface);
