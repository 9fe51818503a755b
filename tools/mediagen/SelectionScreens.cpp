// SPDX-License-Identifier: MIT
// The two 8-bit pictures: the vehicle selection background and the race background.
#include <algorithm>
#include <cmath>

#include "tools/mediagen/Palette.h"
#include "tools/mediagen/Quantise.h"
#include "tools/mediagen/Screens.h"
#include "tools/mediagen/Shapes.h"
#include "tools/mediagen/Typography.h"

// Where the game draws the selection bars: 10 rows from each top row, from barLeft, at most
// barMaxLength pixels (a vehicle above full scale overshoots 100).
constexpr int barTops[] = {180, 240, 300};
constexpr int barRows = 10;
constexpr int barLeft = 20;
constexpr int barMaxLength = 102;
constexpr int barSlotMargin = 3;   // dark margin around a bar, inside its frame
constexpr float paletteDither = 1.0f;

// The vehicle turns around the screen's centre, 50 units in front of the eye.
constexpr float stageX = pictureWidth / 2.0f, stageY = pictureHeight / 2.0f;

const char* const barLabels[] = {"SPEED", "HEALTH", "AGILITY"};
// Each label in the colour its bar has in the race (speed gold, health green), so a player who
// learns the bars here reads them there; agility, which the race does not show, keeps the
// selection bars' cyan.
constexpr int barLabelColours[] = {paletteSpeedBar, paletteHealthBar, palettePreviewBarFill};
constexpr TextStyle barLabelStyle = {fontBold, 15.0f, 0.0f, 2.5f};

static Rgb PaletteColour(int index)
{
    PaletteRgb c = velmoraPalette[index];
    return Rgb8(c.r, c.g, c.b);
}

// A pool of light where the model turns, and a glowing ring it hovers over.
static void DrawStage(RgbImage& image, const Theme& theme)
{
    Mask pool = MakeMask(pictureWidth, pictureHeight);
    AddEllipse(pool, stageX, stageY + 20, 190, 150);
    AddMask(image, BlurMask(pool, 40), Rgb8(70, 60, 150), 0.45f);
    Mask ring = MakeMask(pictureWidth, pictureHeight), hole = MakeMask(pictureWidth, pictureHeight);
    AddEllipse(ring, stageX, stageY + 92, 168, 34);
    AddEllipse(hole, stageX, stageY + 92, 164, 31);
    PaintMask(image, ring, Rgb8(8, 8, 24), 0.55f);
    CutMask(ring, hole);
    AddMask(image, BlurMask(ring, 6), theme.grid, 0.9f);
    AddMask(image, ring, Rgb8(200, 240, 255), 0.8f);
}

// Labels above the bars and a framed slot for each bar; the bar area itself is left one flat
// colour, since the game paints the bar over it every frame.
static void DrawBarSlots(RgbImage& image, const Theme& theme)
{
    DrawPanel(image, 6, 142, 140, 330, theme, 0.6f);
    for (int i = 0; i < 3; ++i) {
        float width = TextWidth(barLabelStyle, barLabels[i]);
        DrawPlainText(image, barLabelStyle, barLabels[i], barLeft + width / 2, barTops[i] - 8.0f,
                      PaletteColour(barLabelColours[i]));
        float left = barLeft - barSlotMargin, top = static_cast<float>(barTops[i] - barSlotMargin);
        float right = barLeft + barMaxLength + barSlotMargin,
              bottom = barTops[i] + barRows + barSlotMargin;
        Mask frame = MakeMask(pictureWidth, pictureHeight);
        AddRoundedBox(frame, left - 1, top - 1, right + 1, bottom + 1, 3.0f);
        PaintMask(image, frame, theme.accent, 0.7f);
        Mask slot = MakeMask(pictureWidth, pictureHeight);
        AddRoundedBox(slot, left, top, right, bottom, 2.0f);
        PaintMask(image, slot, Rgb8(10, 10, 24));
    }
}

// Forces every bar rectangle to the bar's empty colour, so the picture never shows through.
static void ClearBarAreas(IndexedPicture& picture)
{
    for (int top : barTops)
        for (int y = top; y < top + barRows; ++y)
            std::fill_n(
                picture.indices.begin() + static_cast<ptrdiff_t>(y) * picture.width + barLeft,
                barMaxLength, static_cast<uint8_t>(palettePreviewBarEmpty));
}

IndexedPicture MakeSelectionBackground()
{
    RgbImage image = MakeBackdrop(themeNight, {340, 0.0f, 0.0f, false, true});
    DrawStage(image, themeNight);
    DrawChromeText(image, "CHOOSE YOUR VEHICLE", 40.0f, stageX, 66.0f, themeNight);
    DrawBarSlots(image, themeNight);
    const LegendItem legend[] = {
        {{"\xE2\x86\x90", "\xE2\x86\x92"}, "Choose"}, {{"Enter"}, "Race"}, {{"Esc"}, "Back"}};
    DrawKeyLegend(image, legend, 446.0f, themeNight);
    IndexedPicture picture = QuantiseToPalette(image, paletteDither);
    ClearBarAreas(picture);
    return picture;
}

IndexedPicture MakeRaceBackground()
{
    // The menus' dusk, its sky's top the race's flat sky colour.
    Rgb sky = PaletteColour(paletteSky);
    Theme dusk = themeDusk;
    dusk.skyTop = sky;
    RgbImage image = MakeBackdrop(dusk, {300, 46.0f, 90.0f, true, false});
    return QuantiseToPalette(image, paletteDither);
}
