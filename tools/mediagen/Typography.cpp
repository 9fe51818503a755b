// SPDX-License-Identifier: MIT
#include "tools/mediagen/Typography.h"

#include <algorithm>
#include <cmath>

#include "tools/mediagen/Shapes.h"

// Draws text and its backings by filling masks the size of the picture and painting them one over
// the other, from the glow or shadow at the back to the letters in front. Nothing is kept between
// calls and each paints straight into the image, so the order of calls is the stacking order. Text
// panels and key legends are measured first, then painted from those widths.
constexpr float chromeSlant = 0.2f;
constexpr float keyCapHeight = 30.0f;
constexpr float keyCapPadding = 9.0f;
constexpr float keyCapGap = 6.0f;        // between two caps of one item
constexpr float captionGap = 10.0f;      // between the last cap and the caption
constexpr float legendItemGap = 30.0f;   // between items
constexpr TextStyle keyCapStyle = {fontBold, 15.0f, 0.0f, 0.5f};
constexpr TextStyle captionStyle = {fontRegular, 17.0f, 0.0f, 0.3f};
const Rgb textShadow = Rgb8(4, 2, 12);
const Rgb captionColour = Rgb8(226, 230, 244);
const Rgb bodyColour = Rgb8(236, 238, 250);
constexpr float bodyLineGap = 32.0f;    // baseline to baseline
constexpr float panelPadding = 26.0f;   // around the text of a text panel

void DrawChromeText(RgbImage& image, std::string_view text, float size, float centreX,
                    float baseline, const Theme& theme)
{
    TextStyle style = {fontBold, size, chromeSlant, size * 0.04f};
    Mask letters = MakeMask(image.width, image.height);
    AddTextCentred(letters, style, text, centreX, baseline);
    float top = baseline - CapHeight(style);
    // Grows by a pixel for each 22 of size, truncated, but is at least 2: size 60 gives 2, size 88
    // gives 4.
    int outline = std::max(2, static_cast<int>(size / 22));
    Mask rim = DilateMask(letters, outline);
    // The glow has to reach past the dark rim to be seen, so it is grown two pixels further before
    // the blur. It goes down first because the rim and the letters cover its middle.
    AddMask(image, BlurMask(DilateMask(letters, outline + 2), static_cast<int>(size / 7)),
            theme.accent, 0.75f);
    PaintMask(image, BlurMask(rim, 2), textShadow, 0.6f);
    PaintMask(image, rim, Rgb8(16, 10, 34));
    // Positions run from the top of the capitals at 0 to the baseline at 1. The quick fall from
    // light to dark between 0.42 and 0.5 makes the horizon of the mirror.
    const GradientStop chrome[] = {{0.0f, Rgb8(255, 255, 255)},
                                   {0.42f, Mix(Rgb8(170, 210, 255), theme.accent, 0.25f)},
                                   {0.5f, Rgb8(36, 30, 84)},
                                   {0.53f, Mix(Rgb8(60, 20, 80), theme.accent, 0.4f)},
                                   {1.0f, Mix(theme.accent, Rgb8(255, 255, 255), 0.45f)}};
    PaintMaskGradient(image, letters, chrome, top, baseline);
}

void DrawPlainText(RgbImage& image, const TextStyle& style, std::string_view text, float centreX,
                   float baseline, Rgb colour)
{
    Mask letters = MakeMask(image.width, image.height);
    AddTextCentred(letters, style, text, centreX, baseline);
    Mask shadow = BlurMask(DilateMask(letters, 1), 2);
    PaintMask(image, shadow, textShadow, 0.85f);
    PaintMask(image, letters, colour);
}

void DrawPanel(RgbImage& image, float left, float top, float right, float bottom,
               const Theme& theme, float opacity)
{
    Mask panel = MakeMask(image.width, image.height);
    AddRoundedBox(panel, left, top, right, bottom, 14.0f);
    Mask inner = MakeMask(image.width, image.height);
    // Inset by 1.5 on each side with the radius cut by the same 1.5, from 14 to 12.5, so the ring
    // left by CutMask keeps its width round the corners.
    AddRoundedBox(inner, left + 1.5f, top + 1.5f, right - 1.5f, bottom - 1.5f, 12.5f);
    Mask border = panel;
    CutMask(border, inner);
    PaintMask(image, panel, Rgb8(6, 4, 18), opacity);
    PaintMask(image, border, theme.accent, 0.7f);
}

void DrawTextPanel(RgbImage& image, std::span<const char* const> lines, float firstBaseline,
                   const Theme& theme)
{
    float widest = 0.0f;
    for (const char* line : lines) widest = std::max(widest, TextWidth(bodyStyle, line));
    float centre = image.width / 2.0f, capHeight = CapHeight(bodyStyle);
    float top = firstBaseline - capHeight - panelPadding * 0.7f;
    float bottom = firstBaseline + (lines.size() - 1) * bodyLineGap + panelPadding * 0.7f;
    DrawPanel(image, centre - widest / 2 - panelPadding, top, centre + widest / 2 + panelPadding,
              bottom, theme, 0.55f);
    for (size_t i = 0; i < lines.size(); ++i)
        DrawPlainText(image, bodyStyle, lines[i], centre, firstBaseline + i * bodyLineGap,
                      bodyColour);
}

static float ItemWidth(const LegendItem& item)
{
    float width = 0.0f;
    for (const char* key : item.keys) {
        if (!key) break;
        width += std::max(keyCapHeight, TextWidth(keyCapStyle, key) + 2 * keyCapPadding) +
                 keyCapGap;
    }
    // The loop adds a gap after each cap, and the last one is exchanged for captionGap: one square
    // cap takes 30 + 6 - 6 + 10 = 40 before the caption.
    return width - keyCapGap + captionGap + TextWidth(captionStyle, item.caption);
}

static float DrawKeyCap(RgbImage& image, const char* key, float left, float centreY,
                        const Theme& theme)
{
    // Has to stay the same formula as in ItemWidth, or the row is no longer centred. A label up to
    // 12 wide gets a square cap, as 12 + 2 * 9 = 30.
    float width = std::max(keyCapHeight, TextWidth(keyCapStyle, key) + 2 * keyCapPadding);
    float top = centreY - keyCapHeight / 2;
    Mask cap = MakeMask(image.width, image.height);
    AddRoundedBox(cap, left, top, left + width, top + keyCapHeight, 6.0f);
    const GradientStop face[] = {{0.0f, Rgb8(250, 250, 255)}, {1.0f, Rgb8(176, 184, 208)}};
    PaintMask(image, BlurMask(cap, 3), theme.accent, 0.5f);
    PaintMaskGradient(image, cap, face, top, top + keyCapHeight);
    Mask label = MakeMask(image.width, image.height);
    AddTextCentred(label, keyCapStyle, key, left + width / 2, centreY + CapHeight(keyCapStyle) / 2);
    PaintMask(image, label, Rgb8(20, 16, 44));
    return width;
}

void DrawKeyLegend(RgbImage& image, std::span<const LegendItem> items, float centreY,
                   const Theme& theme)
{
    // Starting one gap below zero leaves gaps only between items: widths of 200 and 150 give -30 +
    // 230 + 180 = 380, so in a picture 640 wide the row starts at 130.
    float total = -legendItemGap;
    for (const LegendItem& item : items) total += ItemWidth(item) + legendItemGap;
    float x = (image.width - total) / 2;
    for (const LegendItem& item : items) {
        for (const char* key : item.keys) {
            if (!key) break;
            x += DrawKeyCap(image, key, x, centreY, theme) + keyCapGap;
        }
        // x already stands one keyCapGap past the last cap, so only the difference of 4 is added,
        // as in ItemWidth.
        x += captionGap - keyCapGap;
        float width = TextWidth(captionStyle, item.caption);
        DrawPlainText(image, captionStyle, item.caption, x + width / 2,
                      centreY + CapHeight(captionStyle) / 2, captionColour);
        x += width + legendItemGap;
    }
}
