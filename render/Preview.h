// SPDX-License-Identifier: MIT
// The vehicle selection screen's turning model and its three parameter bars, drawn from the
// scene the selection view set up (sim/PreviewView.h).
#pragma once

struct DrawingSurface;

// Everything of a preview frame up to the pixels: the three listed parts of vehicle (0..3)
// through the pipeline, the spans and the bars of its speed, health and agility.
void BuildPreviewSpans(int vehicle);
// Writes the spans into surface between the platform's begin and end of direct access; nothing
// when there is no surface or it is not the 8-bit one.
void DrawPreviewSpans(DrawingSurface* surface);
