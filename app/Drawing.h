// Drawing of the current screen each pass, and the sources the 3D screens draw from.
#pragma once

#include <cstdint>

struct Picture;

constexpr int textureSlotCount = 9;
constexpr int textureBytes = 4096;     // one 64 x 64 tile, one palette index per texel

extern const uint8_t* backgroundPixels;   // first row of the selection picture
extern int32_t backgroundRowBytes;        // its real row length
extern const uint8_t* textureSlots[textureSlotCount];   // slots 0 and 1 both the first tile

void DrawFrame();
void UsePicturePalette(const Picture* picture);
void SetRenderSources(const Picture* background, const Picture* textures);
