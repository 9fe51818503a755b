// SPDX-License-Identifier: MIT
// The one 256-colour palette of every 8-bit picture: the texture picture (whose palette the 3D
// screens use), the selection background and the race background.
//
// The renderer writes some palette indices as flat colours without looking at any picture, so
// those entries are pinned here to the colour the index must show. Every other entry belongs to
// a ramp (dark, base, light) that the textures and the 8-bit pictures are quantised into. The
// ramps fill the free entries in index order, skipping the pinned ones.
//
// Header only and constexpr, so the game may include it to name the same indices.
#pragma once

#include <array>
#include <cstdint>

struct PaletteRgb {
    uint8_t r, g, b;
};

constexpr int paletteEntries = 256;

// Pinned indices: what the renderer draws with them.
constexpr int paletteBlack = 0;
constexpr int paletteTrackTrim = 1;           // material -1 (wall tops, rails) in the race
constexpr int paletteSpeedBar = 12;           // filled part of the race's speed bar
constexpr int paletteRaceBarEmpty = 100;      // empty part of both race bars
constexpr int paletteHealthBar = 148;         // filled part of the race's health bar
constexpr int palettePreviewBarFill = 156;    // filled part of the selection bars (material -100)
constexpr int palettePreviewBarEmpty = 247;   // empty part of the selection bars (material -9)
constexpr int paletteSky = 251;               // material 0 in the race: sky and background

struct PalettePin {
    int index;
    PaletteRgb colour;
};

constexpr PalettePin palettePins[] = {
    {paletteBlack, {0, 0, 0}},
    {paletteTrackTrim, {255, 84, 178}},        // the menus' neon pink: kerbs, wall tops, grid and
                                               // finish line, bright on the dark road and sky
    {paletteSpeedBar, {255, 214, 40}},         // gold
    {paletteRaceBarEmpty, {8, 6, 14}},         // near black, so both fills stand out on the sky
    {paletteHealthBar, {60, 226, 92}},         // green
    {palettePreviewBarFill, {56, 222, 255}},   // cyan on the dark selection background
    {palettePreviewBarEmpty, {46, 52, 78}},    // slate, lighter than the bar slot around it
    {paletteSky, {64, 36, 104}},               // dusk violet, the menus' sky; the light steel
                                               // walls stand out against it (over 3 : 1)
};

// A ramp of count entries: dark at its first entry, base in the middle, light at its last.
struct PaletteRamp {
    const char* name;
    int count;
    PaletteRgb dark, base, light;
};

constexpr PaletteRamp paletteRamps[] = {
    {"grey", 24, {6, 6, 8}, {120, 121, 126}, {255, 255, 255}},
    {"asphalt", 16, {14, 15, 19}, {62, 64, 70}, {164, 164, 170}},
    {"steel", 16, {18, 24, 36}, {88, 104, 128}, {214, 226, 242}},
    {"night", 16, {2, 3, 12}, {20, 24, 62}, {52, 62, 130}},
    {"violet", 16, {12, 4, 28}, {64, 28, 110}, {168, 120, 236}},
    {"magenta", 16, {30, 2, 26}, {176, 32, 136}, {255, 160, 232}},
    {"cyan", 16, {0, 18, 30}, {0, 156, 206}, {200, 252, 255}},
    {"sky", 16, {36, 58, 104}, {100, 148, 204}, {226, 236, 250}},
    {"red", 16, {32, 0, 4}, {206, 26, 32}, {255, 196, 186}},
    {"orange", 16, {38, 12, 0}, {236, 114, 12}, {255, 224, 168}},
    {"yellow", 16, {36, 28, 0}, {232, 192, 24}, {255, 250, 196}},
    {"green", 16, {0, 28, 10}, {32, 172, 64}, {196, 255, 196}},
    {"blue", 16, {0, 8, 42}, {34, 84, 222}, {186, 212, 255}},
    {"earth", 16, {20, 12, 10}, {112, 74, 52}, {232, 196, 156}},
    {"teal", 16, {4, 20, 26}, {32, 114, 116}, {166, 234, 224}},
};

constexpr uint8_t PaletteMix(uint8_t a, uint8_t b, int step, int steps)
{
    return static_cast<uint8_t>((a * (steps - step) + b * step + steps / 2) / steps);
}

constexpr PaletteRgb PaletteMixRgb(PaletteRgb a, PaletteRgb b, int step, int steps)
{
    return {PaletteMix(a.r, b.r, step, steps), PaletteMix(a.g, b.g, step, steps),
            PaletteMix(a.b, b.b, step, steps)};
}

// Entry i of a ramp: dark to base over the first half, base to light over the second.
constexpr PaletteRgb PaletteRampColour(const PaletteRamp& ramp, int i)
{
    int last = ramp.count - 1;
    if (2 * i <= last) return PaletteMixRgb(ramp.dark, ramp.base, 2 * i, last);
    return PaletteMixRgb(ramp.base, ramp.light, 2 * i - last, last);
}

constexpr bool PaletteIsPinned(int index)
{
    for (const PalettePin& pin : palettePins)
        if (pin.index == index) return true;
    return false;
}

constexpr int PaletteRampEntryTotal()
{
    int total = 0;
    for (const PaletteRamp& ramp : paletteRamps) total += ramp.count;
    return total;
}

constexpr std::array<PaletteRgb, paletteEntries> BuildVelmoraPalette()
{
    std::array<PaletteRgb, paletteEntries> table{};
    for (const PalettePin& pin : palettePins) table[pin.index] = pin.colour;
    int index = 0;
    for (const PaletteRamp& ramp : paletteRamps) {
        for (int i = 0; i < ramp.count; ++i) {
            while (PaletteIsPinned(index)) ++index;
            table[index++] = PaletteRampColour(ramp, i);
        }
    }
    return table;
}

static_assert(PaletteRampEntryTotal() + std::size(palettePins) == paletteEntries,
              "the ramps and the pinned entries must fill the palette exactly");

// The palette, entry 0 first.
inline constexpr std::array<PaletteRgb, paletteEntries> velmoraPalette = BuildVelmoraPalette();
