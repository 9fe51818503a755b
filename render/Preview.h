// The vehicle selection screen's turning model and its three parameter bars.
#pragma once

#include <cstdint>

extern int32_t previewSpin;   // the model's turn in whole degrees, 0..359; kept for the run

void PreviewFrame();
// Everything of a preview frame up to the pixels: the eye, the model, the spans and the bars.
void BuildPreviewSpans();
