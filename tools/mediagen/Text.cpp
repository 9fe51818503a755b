// SPDX-License-Identifier: MIT
#include "tools/mediagen/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

// FreeType's 26.6 and 16.16 fixed-point formats.
constexpr float ft26Dot6 = 64.0f;
constexpr float ft16Dot16 = 65536.0f;

// Indexed by FontWeight, so the order must match that enum.
static const char* const fontFiles[fontWeightCount] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// The FreeType library and one face per weight; open between OpenFonts and CloseFonts.
static FT_Library library = nullptr;
static FT_Face faces[fontWeightCount] = {};

// Must succeed before any text is measured or drawn, since UseStyle takes its face without a
// check. If the second font fails, the library and the first face stay open until CloseFonts.
bool OpenFonts(const std::string& fontDir, std::string& error)
{
    if (FT_Init_FreeType(&library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    for (int w = 0; w < fontWeightCount; ++w) {
        std::string path = fontDir + "/" + fontFiles[w];
        if (FT_New_Face(library, path.c_str(), 0, &faces[w]) != 0) {
            error = path + ": cannot open font (install fonts-dejavu-core)";
            return false;
        }
    }
    return true;
}

void CloseFonts()
{
    // Faces go first because closing the library frees them as well. Resetting the pointers makes
    // a second call harmless.
    for (FT_Face& face : faces) {
        if (face) FT_Done_Face(face);
        face = nullptr;
    }
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

// Reads one code point from a UTF-8 text and advances at; malformed bytes read as '?'.
static char32_t NextCodePoint(std::string_view text, size_t& at)
{
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // can't start a character.
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0) return U'?';
    // Keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. The bytes C3 A9 give 3,
    // then 3 << 6 | 0x29 = 0xE9.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte isn't consumed, so it is read next as a lead. The lead was, so the
        // caller's loop still moves on.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) >> 6) != 2) return U'?';
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return code;
}

// Sets size, slant and sub-pixel shift on the shared face. They stay there until the next call, so
// it must run before each glyph is loaded.
static FT_Face UseStyle(const TextStyle& style, float penX)
{
    FT_Face face = faces[style.weight];
    // At 72 dots per inch a point is one pixel, which makes style.size pixels per em.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(style.size * ft26Dot6)), 72, 72);
    FT_Matrix shear = {static_cast<FT_Fixed>(ft16Dot16),
                       static_cast<FT_Fixed>(std::lround(style.slant * ft16Dot16)), 0,
                       static_cast<FT_Fixed>(ft16Dot16)};
    // Only the fraction of the pen is put into the outline; AddText adds the whole part when
    // placing the bitmap. A pen at 10.25 shifts by 16 units of 1/64 and draws from column 10.
    float fraction = penX - std::floor(penX);
    FT_Vector delta = {static_cast<FT_Pos>(std::lround(fraction * ft26Dot6)), 0};
    FT_Set_Transform(face, &shear, &delta);
    return face;
}

static float Kerning(FT_Face face, FT_UInt previous, FT_UInt glyph)
{
    // Glyph 0 stands for no previous glyph, as at the start of a text.
    if (!previous || !FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector kern;
    if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &kern) != 0) return 0.0f;
    return kern.x / ft26Dot6;
}

// Walks the text glyph by glyph; draw is called with the rendered glyph slot and its pen x.
template <typename Draw>
static float WalkText(const TextStyle& style, std::string_view text, float x, Draw draw)
{
    FT_UInt previous = 0;
    float pen = x;
    for (size_t at = 0; at < text.size();) {
        FT_Face face = UseStyle(style, pen);
        FT_UInt glyph = FT_Get_Char_Index(face, NextCodePoint(text, at));
        pen += Kerning(face, previous, glyph);
        // Kerning has moved the pen, so its fraction must be set again before rendering. The first
        // call was needed because kerning depends on the face's size.
        face = UseStyle(style, pen);
        // A glyph that fails to load is left out without an advance; at has already moved, so the
        // loop still ends.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
        draw(face->glyph, pen);
        pen += face->glyph->advance.x / ft26Dot6 + style.tracking;
        previous = glyph;
    }
    // Takes back the tracking added after the last letter: three letters with tracking 2 gain 4,
    // not 6.
    return pen - x - (text.empty() ? 0.0f : style.tracking);
}

// Takes the same walk as AddText, rendering included, so kerning and tracking count alike in both.
float TextWidth(const TextStyle& style, std::string_view text)
{
    return WalkText(style, text, 0.0f, [](FT_GlyphSlot, float) {});
}

float CapHeight(const TextStyle& style)
{
    FT_Face face = UseStyle(style, 0.0f);
    // Unhinted, so the height keeps its fraction. If H can't be loaded, an estimate is used: 14.6
    // for size 20.
    if (FT_Load_Char(face, 'H', FT_LOAD_NO_HINTING) != 0) return style.size * 0.73f;
    return face->glyph->metrics.horiBearingY / ft26Dot6;
}

static void BlitGlyph(Mask& mask, const FT_Bitmap& bitmap, int left, int top)
{
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = top + static_cast<int>(row);
        if (y < 0 || y >= mask.height) continue;
        // Rows are pitch bytes apart, which may differ from width. The signed cast keeps the
        // offset right if pitch is negative.
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            int x = left + static_cast<int>(column);
            if (x < 0 || x >= mask.width) continue;
            float& c = mask.cover[static_cast<size_t>(y) * mask.width + x];
            // Adds instead of taking the maximum, so neighbouring letters that share a pixel fill
            // it together: 0.5 and 0.4 give 0.9.
            c = std::min(1.0f, c + source[column] / 255.0f);
        }
    }
}

void AddText(Mask& mask, const TextStyle& style, std::string_view text, float x, float baseline)
{
    // The baseline snaps to a whole row, so all letters sit on the same one, while x keeps its
    // fraction. bitmap_top counts upwards from it: row 40 with a top of 15 starts at row 25.
    int baseRow = static_cast<int>(std::lround(baseline));
    WalkText(style, text, x, [&](FT_GlyphSlot slot, float pen) {
        BlitGlyph(mask, slot->bitmap, static_cast<int>(std::floor(pen)) + slot->bitmap_left,
                  baseRow - slot->bitmap_top);
    });
}

void AddTextCentred(Mask& mask, const TextStyle& style, std::string_view text, float centreX,
                    float baseline)
{
    AddText(mask, style, text, centreX - TextWidth(style, text) / 2, baseline);
}
