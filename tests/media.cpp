// SPDX-License-Identifier: MIT
// The generated pictures and sounds: the names the game opens, formats the game's loaders read,
// the palette entries the renderer draws with, the texture picture's layout, the selection
// screen's bar areas, sound lengths and levels, and the same bytes from every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "platform/Wave.h"
#include "tools/mediagen/Palette.h"

namespace {

namespace fs = std::filesystem;

const fs::path dataDir = VELMORA_DATA_DIR;

struct PictureSpec {
    const char* name;
    int width, height, bits;
};

const PictureSpec pictureSpecs[] = {
    {"bitmaps/backgr1.bmp", 640, 480, 8},  {"bitmaps/Choosetex.bmp", 64, 512, 8},
    {"bitmaps/Startup.bmp", 640, 480, 24}, {"bitmaps/Main1.bmp", 640, 480, 24},
    {"bitmaps/Main2.bmp", 640, 480, 24},   {"bitmaps/Main3.bmp", 640, 480, 24},
    {"bitmaps/Choose.bmp", 640, 480, 8},   {"bitmaps/Loser.bmp", 640, 480, 24},
    {"bitmaps/NotGood.bmp", 640, 480, 24}, {"bitmaps/Winner.bmp", 640, 480, 24},
    {"bitmaps/Preis.bmp", 640, 480, 24},   {"bitmaps/NextLevel.bmp", 640, 480, 24},
    {"bitmaps/Exit.bmp", 640, 480, 24},
};

struct SoundSpec {
    const char* name;
    double minSeconds, maxSeconds;
};

// STARTUP covers the loading; EXIT holds the game until it ends; CRASH repeats during a scrape.
const SoundSpec soundSpecs[] = {
    {"WAVE/NEXT.WAV", 0.5, 3.0}, {"WAVE/SELECT.WAV", 0.3, 3.0}, {"WAVE/STARTUP.WAV", 2.0, 6.0},
    {"WAVE/SLOW.WAV", 0.5, 3.0}, {"WAVE/DEATH.WAV", 0.5, 3.0},  {"WAVE/WINNER.WAV", 0.5, 4.0},
    {"WAVE/EXIT.WAV", 0.3, 1.2}, {"WAVE/CRASH.WAV", 0.1, 0.8},
};

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::error_code error;
    std::vector<uint8_t> bytes(fs::file_size(path, error));
    if (error) return {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Read16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

using PicturePtr = std::unique_ptr<Picture, void (*)(Picture*)>;

// Loads a generated picture through the game's own BMP reader.
PicturePtr LoadGenerated(const char* name)
{
    std::vector<uint8_t> bytes = ReadBytes(dataDir / name);
    PictureLoad load = LoadPictureFromMemory(bytes.data(), bytes.size(), 1);
    EXPECT_NE(load.picture, nullptr) << name << ": " << (load.reason ? load.reason : "");
    return PicturePtr(load.picture, FreePicture);
}

double Luma(const PaletteEntry& c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; }

double Distance(const PaletteEntry& a, const PaletteEntry& b)
{
    double dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The mean colour of a block of an 8-bit picture, through its palette.
PaletteEntry MeanColour(const Picture& p, int left, int top, int width, int height)
{
    double sum[3] = {0, 0, 0};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const PaletteEntry& c = p.palette[p.pixels[y * p.rowBytes + x]];
            sum[0] += c.red;
            sum[1] += c.green;
            sum[2] += c.blue;
        }
    double n = static_cast<double>(width) * height;
    return {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
            static_cast<uint8_t>(sum[2] / n), 0};
}

TEST(MediaPictures, StandardBmpWithTheSizeAndDepthTheGameExpects)
{
    for (const PictureSpec& spec : pictureSpecs) {
        SCOPED_TRACE(spec.name);
        std::vector<uint8_t> b = ReadBytes(dataDir / spec.name);
        ASSERT_GE(b.size(), 54u);
        uint32_t rowBytes = (spec.width * spec.bits / 8 + 3) & ~3u;
        uint32_t colours = spec.bits == 8 ? 256 : 0;
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(Read32(b, 2), b.size());
        EXPECT_EQ(Read32(b, 10), 54 + colours * 4);   // pixels follow the colour table
        EXPECT_EQ(Read32(b, 14), 40u);                // BITMAPINFOHEADER
        EXPECT_EQ(static_cast<int32_t>(Read32(b, 18)), spec.width);
        EXPECT_EQ(static_cast<int32_t>(Read32(b, 22)), spec.height);   // positive: bottom-up rows
        EXPECT_EQ(Read16(b, 26), 1);
        EXPECT_EQ(Read16(b, 28), spec.bits);
        EXPECT_EQ(Read32(b, 30), 0u);   // uncompressed
        EXPECT_EQ(Read32(b, 46), colours);
        EXPECT_EQ(b.size(), 54 + colours * 4 + rowBytes * spec.height);
        PicturePtr picture = LoadGenerated(spec.name);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, spec.width);
        EXPECT_EQ(picture->height, spec.height);
        EXPECT_EQ(picture->bitsPerPixel, spec.bits);
    }
}

TEST(MediaPictures, EveryEightBitPictureCarriesTheSharedPalette)
{
    for (const PictureSpec& spec : pictureSpecs) {
        if (spec.bits != 8) continue;
        SCOPED_TRACE(spec.name);
        PicturePtr picture = LoadGenerated(spec.name);
        ASSERT_TRUE(picture);
        for (int i = 0; i < paletteEntries; ++i) {
            EXPECT_EQ(picture->palette[i].red, velmoraPalette[i].r) << "entry " << i;
            EXPECT_EQ(picture->palette[i].green, velmoraPalette[i].g) << "entry " << i;
            EXPECT_EQ(picture->palette[i].blue, velmoraPalette[i].b) << "entry " << i;
        }
    }
}

// The renderer draws these indices as flat colours; read from the texture picture, whose
// palette the 3D screens use.
TEST(MediaPalette, FlatColoursOfTheRendererReadAgainstWhatSurroundsThem)
{
    PicturePtr textures = LoadGenerated("bitmaps/Choosetex.bmp");
    ASSERT_TRUE(textures);
    const PaletteEntry* p = textures->palette;
    const PaletteEntry& sky = p[251];
    EXPECT_GT(sky.blue, sky.green + 40);   // the menus' dusk: a violet sky
    EXPECT_GT(sky.red, sky.green);
    struct Pair {
        int a, b;
        double minDistance;
        const char* why;
    };
    const Pair pairs[] = {
        {12, 100, 150, "race speed bar against its empty part"},
        {148, 100, 150, "race health bar against its empty part"},
        {12, 148, 100, "speed bar against health bar"},
        {12, 251, 100, "speed bar against the sky"},
        {148, 251, 100, "health bar against the sky"},
        {100, 251, 100, "empty bar part against the sky"},
        {156, 247, 120, "selection bar against its empty part"},
        {1, 251, 100, "track trim against the sky"},
    };
    for (const Pair& pair : pairs)
        EXPECT_GE(Distance(p[pair.a], p[pair.b]), pair.minDistance) << pair.why;
    // Trim (material -1) must stand out from the walls (tile 6) and the road (tile 7).
    EXPECT_GE(Distance(p[1], MeanColour(*textures, 0, 5 * 64, 64, 64)), 100.0);
    EXPECT_GE(Distance(p[1], MeanColour(*textures, 0, 6 * 64, 64, 64)), 100.0);
}

// Relative luminance of a colour (sRGB to linear light, then the eye's weights).
double RelativeLuminance(const PaletteEntry& c)
{
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

// The walls draw the course's line against the sky: the wall tile's mean luminance stands at
// least 3 : 1 against the sky's, as does the trim (kerbs, wall tops) against sky and road.
TEST(MediaPalette, WallsAndTrimStandOutFromTheSky)
{
    PicturePtr textures = LoadGenerated("bitmaps/Choosetex.bmp");
    ASSERT_TRUE(textures);
    auto meanLuminance = [&](int tile) {
        double sum = 0;
        for (int i = 0; i < 4096; ++i)
            sum += RelativeLuminance(textures->palette[textures->pixels[tile * 4096 + i]]);
        return sum / 4096;
    };
    auto contrast = [](double a, double b) {
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    };
    const double sky = RelativeLuminance(textures->palette[251]);
    const double trim = RelativeLuminance(textures->palette[1]);
    EXPECT_GE(contrast(meanLuminance(5), sky), 3.0) << "walls (tile 6) against the sky";
    EXPECT_GE(contrast(trim, sky), 3.0) << "trim against the sky";
    EXPECT_GE(contrast(trim, meanLuminance(6)), 3.0) << "trim against the road (tile 7)";
}

TEST(MediaTextures, EightDistinctDetailedTilesStackedFromTheTop)
{
    PicturePtr textures = LoadGenerated("bitmaps/Choosetex.bmp");
    ASSERT_TRUE(textures);
    ASSERT_EQ(textures->width, 64);
    ASSERT_EQ(textures->height, 8 * 64);
    ASSERT_EQ(textures->rowBytes, 64);   // the renderer reads 4096-byte blocks
    std::vector<PaletteEntry> means;
    for (int tile = 0; tile < 8; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile + 1));
        const uint8_t* block = textures->pixels + tile * 4096;
        std::set<uint8_t> indices(block, block + 4096);
        EXPECT_GE(indices.size(), 4u);   // detail, not a flat fill
        means.push_back(MeanColour(*textures, 0, tile * 64, 64, 64));
    }
    // Tiles 1 to 7 are seen in the game; each must look different from every other one.
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b)
            EXPECT_GE(Distance(means[a], means[b]), 20.0) << "tiles " << a + 1 << " and " << b + 1;
    // The gate beam (tile 1) reads from afar: it holds both very dark and very light texels.
    double darkest = 255, lightest = 0;
    for (int i = 0; i < 4096; ++i) {
        double l = Luma(textures->palette[textures->pixels[i]]);
        darkest = std::min(darkest, l);
        lightest = std::max(lightest, l);
    }
    EXPECT_LT(darkest, 50.0);
    EXPECT_GT(lightest, 200.0);
}

// The game paints the three bars over the selection picture: rows top..top+9 from column 20,
// up to 102 pixels long (a vehicle above full scale). Those areas must be one flat colour, and
// each bar must have its label just above it.
TEST(MediaSelection, BarAreasAreClearAndLabelled)
{
    PicturePtr choose = LoadGenerated("bitmaps/Choose.bmp");
    ASSERT_TRUE(choose);
    for (int top : {180, 240, 300}) {
        SCOPED_TRACE("bar at row " + std::to_string(top));
        uint8_t first = choose->pixels[top * choose->rowBytes + 20];
        for (int y = top; y < top + 10; ++y)
            for (int x = 20; x < 20 + 102; ++x)
                ASSERT_EQ(choose->pixels[y * choose->rowBytes + x], first);
        int bright = 0;   // label text: light pixels in the 24 rows above the bar's slot
        for (int y = top - 28; y < top - 4; ++y)
            for (int x = 20; x < 120; ++x)
                bright += Luma(choose->palette[choose->pixels[y * choose->rowBytes + x]]) > 150;
        EXPECT_GT(bright, 40);
    }
}

TEST(MediaSounds, MonoPcmCuesOfFittingLengthAndLevel)
{
    for (const SoundSpec& spec : soundSpecs) {
        SCOPED_TRACE(spec.name);
        std::vector<uint8_t> bytes = ReadBytes(dataDir / spec.name);
        WaveInfo wave{};
        const char* fault = ParseWave(bytes.data(), bytes.size(), &wave);
        ASSERT_EQ(fault, nullptr) << fault;
        EXPECT_EQ(Read16(bytes, 20), 1);   // plain PCM
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.bitsPerSample, 16);
        EXPECT_EQ(wave.sampleRate, 22050);
        double seconds = static_cast<double>(wave.frameCount) / wave.sampleRate;
        EXPECT_GE(seconds, spec.minSeconds);
        EXPECT_LE(seconds, spec.maxSeconds);
        std::vector<int16_t> samples(wave.frameCount);
        for (size_t i = 0; i < wave.frameCount; ++i)
            samples[i] = static_cast<int16_t>(wave.samples[2 * i] | wave.samples[2 * i + 1] << 8);
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 16000);                     // clearly audible
        EXPECT_LT(peak, 32767);                     // never clipped
        EXPECT_LT(std::abs(samples.back()), 300);   // ends without a click
    }
}

// A scrape along a wall restarts the crash every frame (1/30 s): it must be loud at once.
TEST(MediaSounds, CrashIsLoudFromItsFirstFrame)
{
    std::vector<uint8_t> bytes = ReadBytes(dataDir / "WAVE/CRASH.WAV");
    WaveInfo wave{};
    ASSERT_EQ(ParseWave(bytes.data(), bytes.size(), &wave), nullptr);
    int early = 0;
    for (size_t i = 0; i < wave.frameCount && i < static_cast<size_t>(wave.sampleRate / 60); ++i)
        early = std::max(early, std::abs(static_cast<int>(static_cast<int16_t>(
                                    wave.samples[2 * i] | wave.samples[2 * i + 1] << 8))));
    EXPECT_GT(early, 12000);
}

struct RunResult {
    int status;
    std::string errors;
};

RunResult RunGenerator(const fs::path& out, const std::string& fontDir)
{
    fs::path log = out.string() + ".log";
    std::string command = std::string("'") + MEDIAGEN_PATH + "' '" + out.string() + "' '" +
                          fontDir + "' 2> '" + log.string() + "'";
    int status = std::system(command.c_str());
    std::ifstream in(log);
    std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {status, errors};
}

fs::path FreshFolder(const char* name)
{
    fs::path folder = fs::path(VELMORA_BINARY_DIR) / "media-test" / name;
    fs::remove_all(folder);
    fs::create_directories(folder.parent_path());
    return folder;
}

// The build's own run made the data folder; a second run must give the same bytes.
TEST(MediaGenerator, EveryRunWritesTheSameBytes)
{
    fs::path out = FreshFolder("again");
    RunResult run = RunGenerator(out, VELMORA_FONT_DIR);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> names;
    for (const PictureSpec& spec : pictureSpecs) names.push_back(spec.name);
    for (const SoundSpec& spec : soundSpecs) names.push_back(spec.name);
    for (const std::string& name : names) {
        std::vector<uint8_t> again = ReadBytes(out / name);
        EXPECT_FALSE(again.empty()) << name;
        EXPECT_TRUE(again == ReadBytes(dataDir / name)) << name << " differs between runs";
    }
    size_t written = std::distance(fs::recursive_directory_iterator(out),
                                   fs::recursive_directory_iterator());
    EXPECT_EQ(written, names.size() + 2) << "exactly the named files in bitmaps/ and WAVE/";
}

TEST(MediaGenerator, MissingFontIsNamedAndNoFileIsLeft)
{
    fs::path out = FreshFolder("nofont");
    RunResult run = RunGenerator(out, "/nonexistent-font-folder");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("/nonexistent-font-folder/DejaVuSans.ttf"), std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(out / "bitmaps")) << "nothing written before the fonts were found";
}

}   // namespace
