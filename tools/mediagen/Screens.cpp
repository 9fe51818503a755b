// SPDX-License-Identifier: MIT
#include "tools/mediagen/Screens.h"

#include "tools/mediagen/Ornaments.h"
#include "tools/mediagen/Shapes.h"
#include "tools/mediagen/Scenery.h"
#include "tools/mediagen/Typography.h"

// Composes the true-colour screens, each in a function without arguments that returns a finished
// image, and lists those functions with their file names in one table. A screen starts from a
// themed backdrop, then adds ornaments, text and the key legend; later drawing lies over earlier,
// so the order matters. ResultScreen holds the layout shared by four of the screens and takes a
// callback for the ornament, while MainMenu draws the three menu pictures. The screens keep no
// state between them, so they can be made in any order.
constexpr float centreX = pictureWidth / 2.0f;
constexpr float legendY = 446.0f;       // centre row of the key legend on every screen
constexpr float logoBaseline = 64.0f;   // small title on the result screens
constexpr float logoSize = 40.0f;
constexpr float headlineBaseline = 196.0f;
constexpr float headlineSize = 70.0f;
constexpr TextStyle taglineStyle = {fontBold, 17.0f, 0.0f, 7.0f};
constexpr TextStyle menuStyle = {fontBold, 30.0f, 0.0f, 5.0f};
const Rgb dimColour = Rgb8(150, 150, 190);
const char* const gameTitle = "VELMORA";

// The sun's centre is at row 300 - 48 = 252 and its top at 132, so it rises behind the large
// title.
constexpr BackdropLayout titleLayout = {300, 120.0f, 48.0f, true, true};
// The sun's top is at row 330 - 30 - 100 = 200, just under the headline's baseline at 196.
constexpr BackdropLayout resultLayout = {330, 100.0f, 30.0f, true, true};

// The frame of every result screen: backdrop, the small title, headline, two lines and the key.
static RgbImage ResultScreen(const Theme& theme, const char* headline, const char* line1,
                             const char* line2, const char* next, void (*decorate)(RgbImage&))
{
    RgbImage image = MakeBackdrop(theme, resultLayout);
    // The ornament is optional: null draws none. It comes before the text so that confetti or
    // cracks never cover the words.
    if (decorate) decorate(image);
    DrawChromeText(image, gameTitle, logoSize, centreX, logoBaseline, theme);
    DrawChromeText(image, headline, headlineSize, centreX, headlineBaseline, theme);
    const char* const lines[] = {line1, line2};
    DrawTextPanel(image, lines, 260.0f, theme);
    const LegendItem legend[] = {{{"Any key"}, next}};
    DrawKeyLegend(image, legend, legendY, theme);
    return image;
}

static RgbImage MakeStartup()
{
    RgbImage image = MakeBackdrop(themeDusk, titleLayout);
    DrawChromeText(image, gameTitle, 100.0f, centreX, 184.0f, themeDusk);
    DrawPlainText(image, taglineStyle, "ARCADE HOVER RACING", centreX, 232.0f, Rgb8(200, 236, 255));
    // The escapes are the UTF-8 bytes of a middle dot. The space after each one also ends the
    // escape, which would otherwise take in any hex digits that follow.
    const char* const lines[] = {"Five tracks \xC2\xB7 six rivals \xC2\xB7 one champion"};
    DrawTextPanel(image, lines, 384.0f, themeDusk);
    const LegendItem legend[] = {{{"Any key"}, "Start"}};
    DrawKeyLegend(image, legend, legendY, themeDusk);
    return image;
}

// The highlighted entry's glowing pill, with a pointer on either side.
static void DrawMenuHighlight(RgbImage& image, float baseline)
{
    // The pill is 38 + 12 = 50 rows high, twice the corner radius of 25, which makes its ends half
    // circles; change the offsets and the radius together. For the first entry, at baseline 228,
    // it covers rows 190 to 240.
    float top = baseline - 38, bottom = baseline + 12, left = 196, right = pictureWidth - 196.0f;
    Mask pill = MakeMask(pictureWidth, pictureHeight);
    AddRoundedBox(pill, left, top, right, bottom, 25.0f);
    const GradientStop glow[] = {{0.0f, Rgb8(255, 160, 90)}, {1.0f, Rgb8(255, 50, 170)}};
    // The blurred glow goes down first, so the sharp pill painted next keeps a clean edge.
    AddMask(image, BlurMask(pill, 8), Rgb8(255, 70, 180), 0.6f);
    PaintMaskGradient(image, pill, glow, top, bottom);
    float middle = (top + bottom) / 2;
    // Both triangles point inwards at the word: this one has its tip at column 228, the other at
    // 412.
    const Point pointLeft[] = {
        {left + 18, middle - 11}, {left + 32, middle}, {left + 18, middle + 11}};
    const Point pointRight[] = {
        {right - 18, middle - 11}, {right - 32, middle}, {right - 18, middle + 11}};
    Mask marks = MakeMask(pictureWidth, pictureHeight);
    AddPolygon(marks, pointLeft);
    AddPolygon(marks, pointRight);
    PaintMask(image, marks, Rgb8(255, 255, 255));
}

// The main menu with entry highlighted (0 Start, 1 Movie, 2 Exit).
static RgbImage MainMenu(int highlighted)
{
    // The order must match the numbers passed by MakeMain1 to MakeMain3. A number outside 0 to 2
    // would highlight nothing.
    static const char* const entries[] = {"START", "MOVIE", "EXIT"};
    RgbImage image = MakeBackdrop(themeDusk, titleLayout);
    DrawChromeText(image, gameTitle, 76.0f, centreX, 104.0f, themeDusk);
    DrawPlainText(image, taglineStyle, "ARCADE HOVER RACING", centreX, 138.0f, Rgb8(200, 236, 255));
    DrawPanel(image, 176, 168, pictureWidth - 176, 400, themeDusk, 0.62f);
    for (int i = 0; i < 3; ++i) {
        // Baselines are 228, 296 and 364. The last pill ends at row 376, inside the panel's bottom
        // at 400, and 18 rows stay free between neighbouring pill positions.
        float baseline = 228.0f + i * 68.0f;
        // The pill has to be drawn before its word, or it would cover it.
        if (i == highlighted) DrawMenuHighlight(image, baseline);
        DrawPlainText(image, menuStyle, entries[i], centreX, baseline,
                      i == highlighted ? Rgb8(255, 255, 255) : dimColour);
    }
    // The first item has two key caps, the up and down arrows, written as UTF-8 bytes.
    const LegendItem legend[] = {
        {{"\xE2\x86\x91", "\xE2\x86\x93"}, "Choose"}, {{"Enter"}, "Select"}, {{"Esc"}, "Quit"}};
    DrawKeyLegend(image, legend, legendY, themeDusk);
    return image;
}

// The three pictures differ only in the entry that is lit; the rest is drawn from the same values,
// so nothing else shifts between them.
static RgbImage MakeMain1() { return MainMenu(0); }
static RgbImage MakeMain2() { return MainMenu(1); }
static RgbImage MakeMain3() { return MainMenu(2); }

static RgbImage MakeNotGood()
{
    return ResultScreen(themeEmber, "TOO SLOW", "An opponent crossed the finish line first.",
                        "Race again and leave them all behind.", "Back to the menu", nullptr);
}

// ResultScreen's callback receives only the image, so wrappers like this one fix the ornament's
// numbers, here 110 pieces with seed 5.
static void Celebrate(RgbImage& image) { DrawConfetti(image, 110, 5); }

static RgbImage MakeWinner()
{
    return ResultScreen(themeGold, "CHAMPION!", "You won all five levels.",
                        "Nobody in Velmora flies faster.", "Claim your prize", Celebrate);
}

static RgbImage MakePrize()
{
    // This screen is built by hand because the trophy takes the place of the headline and needs
    // the text panel lower, at 400 instead of 260.
    RgbImage image = MakeBackdrop(themeGold, resultLayout);
    // The rays start from row 250, the middle of the trophy, which reaches from row 140 to 360.
    // They must be drawn before it to stay behind it.
    DrawRays(image, centreX, 250, Rgb8(255, 210, 120));
    DrawConfetti(image, 60, 9);
    DrawChromeText(image, "YOUR PRIZE", 58.0f, centreX, 86.0f, themeGold);
    DrawTrophy(image, centreX, 360, 220);
    const char* const lines[] = {"The Velmora Cup is yours."};
    DrawTextPanel(image, lines, 400.0f, themeGold);
    const LegendItem legend[] = {{{"Any key"}, "Back to the menu"}};
    DrawKeyLegend(image, legend, legendY, themeGold);
    return image;
}

// The flag hangs in the top right corner, nominally columns 500 to 604 and rows 34 to 94, beside
// the small centred title.
static void WaveFlag(RgbImage& image) { DrawFlag(image, 500, 34, 104, 60); }

static RgbImage MakeNextLevel()
{
    return ResultScreen(themeTeal, "LEVEL CLEAR", "You reached the finish ahead of every opponent.",
                        "The next track is waiting.", "Start the next level", WaveFlag);
}

// The impact point lies right of the middle and above the headline's baseline, so the cracks
// spread out behind the headline.
static void Crack(RgbImage& image) { DrawCracks(image, 470, 130, 3); }

static RgbImage MakeLoser()
{
    return ResultScreen(themeCrimson, "WRECKED", "Your vehicle was destroyed.",
                        "Mind the walls and the other racers.", "Back to the menu", Crack);
}

static RgbImage MakeExit()
{
    // The centre is only 10 rows above the horizon, so 120 of the disc's 220 rows show: a sun
    // almost half set.
    RgbImage image = MakeBackdrop(themeNight, {300, 110.0f, 10.0f, true, true});
    DrawChromeText(image, gameTitle, 96.0f, centreX, 172.0f, themeNight);
    DrawPlainText(image, taglineStyle, "THANKS FOR PLAYING", centreX, 226.0f, Rgb8(214, 220, 255));
    const char* const lines[] = {"See you on the track."};
    DrawTextPanel(image, lines, 384.0f, themeNight);
    const LegendItem legend[] = {{{"Any key"}, "Quit"}};
    DrawKeyLegend(image, legend, legendY, themeNight);
    return image;
}

// The table holds function pointers, so no picture is drawn until make is called. The size is
// fixed in the header: an entry too many fails to compile, but one too few leaves null pointers at
// the end without an error.
const TrueColourScreen trueColourScreens[trueColourScreenCount] = {
    {"bitmaps/Startup.bmp", MakeStartup}, {"bitmaps/Main1.bmp", MakeMain1},
    {"bitmaps/Main2.bmp", MakeMain2},     {"bitmaps/Main3.bmp", MakeMain3},
    {"bitmaps/NotGood.bmp", MakeNotGood}, {"bitmaps/Winner.bmp", MakeWinner},
    {"bitmaps/Preis.bmp", MakePrize},     {"bitmaps/NextLevel.bmp", MakeNextLevel},
    {"bitmaps/Loser.bmp", MakeLoser},     {"bitmaps/Exit.bmp", MakeExit},
};
