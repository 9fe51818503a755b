// SPDX-License-Identifier: MIT
// BMP loading (formats, row order, padding, malformed files) and putting pictures onto
// surfaces (conversion and clipping), checked against the pixel-by-pixel reference.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"

namespace {

// ---- BMP fixtures --------------------------------------------------------------------------

struct BmpFixture {
    int32_t width;
    int32_t height;   // negative: top-down
    int bits;
    // Must be at least 40: MakeBmp zeroes this many bytes from offset 14 and then writes fields as
    // far as byte 49 of the file.
    uint32_t headerSize = 40;
    uint32_t compression = 0;
    // Red, green and blue in that order, written when compression is 3. The green mask also
    // decides whether 16-bit pixels are made and checked as 5-6-5.
    uint32_t masks[3] = {0, 0, 0};
    uint32_t colorsUsed = 0;   // 8-bit: palette entries in the file (0 = 256)
};

// Stores the low 16 bits, low byte first, so 0x07E0 becomes E0 07. There is no bounds check: at +
// 1 must lie inside the vector.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
// Little-endian like Put16, with at + 3 inside the vector. A negative number cast to uint32_t
// keeps its two's complement form, so a height of -3 is stored as FD FF FF FF.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// The file's pixel at (x, y), y counted from the top, as the bytes the file stores.
uint8_t Index8(int x, int y) { return static_cast<uint8_t>(x * 7 + y * 13); }
// The 5-5-5 mask keeps the unused top bit clear, so Expand555 can convert the value without losing
// anything. Pixel (0, 1) is 977, or 0x03D1, in both layouts, but the layouts split those bits
// differently.
uint16_t Value16(int x, int y, bool is565)
{
    return static_cast<uint16_t>((x * 31 + y * 977) & (is565 ? 0xFFFF : 0x7FFF));
}
// The bytes are blue, green, red, the order a 24-bit BMP row uses. Pixel (1, 0) gives 11, 2, 4;
// having three different formulas exposes swapped channels.
void Bgr24(int x, int y, uint8_t out[3])
{
    out[0] = static_cast<uint8_t>(x * 10 + 1);
    out[1] = static_cast<uint8_t>(y * 10 + 2);
    out[2] = static_cast<uint8_t>(x + y + 3);
}
// The first three values differ for nearly any index, so a mixed-up channel shows. The product
// wraps at 256: entry 100 holds 100, 155 and 44.
PaletteEntry PaletteColour(int i)
{
    return PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>(i * 3), 0};
}

// Builds a whole file in memory: 14-byte file header, info header, optional masks, optional
// palette, then the rows. The tests recompute the expected pixels from the same Index8, Value16,
// Bgr24 and PaletteColour formulas, so the result can be checked without decoding it again. Width
// must be positive, while height may have either sign.
std::vector<uint8_t> MakeBmp(const BmpFixture& fixture)
{
    int height = fixture.height < 0 ? -fixture.height : fixture.height;
    // Rows are rounded up to whole 32-bit units. Three 24-bit pixels are 72 bits: (72 + 31) / 32
    // is 3 units, so 12 bytes with 3 of padding.
    size_t rowBytes = (static_cast<size_t>(fixture.width) * fixture.bits + 31) / 32 * 4;
    // A 40-byte header has no room for the masks, so they take 12 extra bytes behind it. The
    // longer headers used here hold them inside, and in both layouts they start at offset 54.
    bool masksAfterHeader = fixture.compression == 3 && fixture.headerSize == 40;
    size_t paletteCount = fixture.bits == 8 ? (fixture.colorsUsed == 0 ? 256 : fixture.colorsUsed)
                                            : 0;
    // With a 40-byte header and masks the palette would start at 14 + 40 + 12 = 66; without masks
    // it starts at 54.
    size_t paletteOffset = 14 + fixture.headerSize + (masksAfterHeader ? 12 : 0);
    size_t pixelOffset = paletteOffset + paletteCount * 4;
    std::vector<uint8_t> b(pixelOffset + rowBytes * height, 0xEE);   // 0xEE marks row padding
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 6, 0);
    Put32(b, 10, static_cast<uint32_t>(pixelOffset));
    // Clears the filler from header fields that get no value below, and from the rest of the
    // longer headers. It has to come before the field writes, which fall in the same range.
    std::memset(b.data() + 14, 0, fixture.headerSize);
    Put32(b, 14, fixture.headerSize);
    Put32(b, 18, static_cast<uint32_t>(fixture.width));
    Put32(b, 22, static_cast<uint32_t>(fixture.height));
    Put16(b, 26, 1);
    Put16(b, 28, fixture.bits);
    Put32(b, 30, fixture.compression);
    // Stored as given, so 0 stays 0 in the file although 256 palette entries follow. That is the
    // format's own way of saying "full palette".
    Put32(b, 46, fixture.colorsUsed);
    if (fixture.compression == 3) {
        // Offset 54 is right for both layouts: just behind a 40-byte header, or inside a longer
        // one.
        for (int i = 0; i < 3; ++i) Put32(b, 14 + 40 + 4 * i, fixture.masks[i]);
    }
    for (size_t i = 0; i < paletteCount; ++i) {
        PaletteEntry c = PaletteColour(static_cast<int>(i));
        uint8_t* p = b.data() + paletteOffset + 4 * i;
        // Palette entries are stored blue first, the reverse of the red, green, blue order
        // PackRgb565 takes its arguments in.
        p[0] = c.blue, p[1] = c.green, p[2] = c.red, p[3] = 0;
    }
    bool is565 = fixture.compression == 3 && fixture.masks[1] == 0x07E0;
    for (int y = 0; y < height; ++y) {
        // Content is defined from the top, so a bottom-up file stores it reversed: with height 3,
        // y = 0 goes to file row 2 and y = 2 to file row 0.
        int fileRow = fixture.height < 0 ? y : height - 1 - y;
        uint8_t* row = b.data() + pixelOffset + fileRow * rowBytes;
        for (int x = 0; x < fixture.width; ++x) {
            if (fixture.bits == 8) row[x] = Index8(x, y);
            // The comma joins both byte stores into one statement, so the if governs the pair. The
            // low byte comes first.
            if (fixture.bits == 16)
                row[2 * x] = Value16(x, y, is565) & 0xFF,
                        row[2 * x + 1] = Value16(x, y, is565) >> 8;
            if (fixture.bits == 24) Bgr24(x, y, row + 3 * x);
        }
    }
    return b;
}

// Pictures come from the loader and must go back through FreePicture, not delete. The unique_ptr
// does this even when a failed ASSERT leaves the test early, and skips the call for a null
// picture.
struct PictureDeleter {
    void operator()(Picture* p) const { FreePicture(p); }
};
using PicturePtr = std::unique_ptr<Picture, PictureDeleter>;

// Loads from memory with the last argument 1 and takes ownership of the result. A refused file
// gives a null PicturePtr, with the reason in *code when the caller passed a pointer.
PicturePtr Parse(const std::vector<uint8_t>& file, int* code = nullptr)
{
    PictureLoad load = LoadPictureFromMemory(file.data(), file.size(), 1);
    if (code != nullptr) *code = load.errorCode;
    return PicturePtr(load.picture);
}

// Copies the two bytes out rather than casting the pointer, so the pixel's address needs no 16-bit
// alignment. x counts pixels, while rowBytes counts bytes.
uint16_t PixelAt16(const Picture& p, int x, int y)
{
    uint16_t v;
    std::memcpy(&v, p.pixels + y * p.rowBytes + 2 * x, 2);
    return v;
}

// Gives the 5-6-5 value the loader must produce from a 5-5-5 pixel. Green gains a bit by repeating
// its top bit at the bottom, so 31 becomes 63 and 0 stays 0. For 0x03D1, green 30 becomes 61 and
// the result is 0x07B1.
uint16_t Expand555(uint16_t v)
{
    int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    return static_cast<uint16_t>((r << 11) | (((g << 1) | (g >> 4)) << 5) | b);
}

// ---- Loading --------------------------------------------------------------------------------

struct FormatCase {
    const char* name;
    BmpFixture fixture;
    // A literal expectation, not computed by MakeBmp's formula, so a shared rounding mistake
    // cannot go unnoticed.
    int32_t rowBytes;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class LoadFormats : public testing::TestWithParam<FormatCase> {};

// Every pixel of the loaded picture, top row first, equals what the file holds, whatever the
// row order, padding and header version.
TEST_P(LoadFormats, PixelsTopRowFirstWithFileRowLength)
{
    const BmpFixture& fixture = GetParam().fixture;
    int code = 0;
    PicturePtr picture = Parse(MakeBmp(fixture), &code);
    // Stops here on failure because everything below dereferences the picture; the code printed
    // tells why the loader refused it.
    ASSERT_NE(picture, nullptr) << "error " << code;
    int height = fixture.height < 0 ? -fixture.height : fixture.height;
    EXPECT_EQ(picture->width, fixture.width);
    EXPECT_EQ(picture->height, height);
    EXPECT_EQ(picture->bitsPerPixel, fixture.bits);
    EXPECT_EQ(picture->rowBytes, GetParam().rowBytes);
    // Must be the same test MakeBmp uses, or the expected values would be computed for a different
    // layout from the one written.
    bool is565 = fixture.compression == 3 && fixture.masks[1] == 0x07E0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < fixture.width; ++x) {
            const uint8_t* p = picture->pixels + y * picture->rowBytes;
            if (fixture.bits == 8) {
                ASSERT_EQ(p[x], Index8(x, y)) << x << "," << y;
            }
            if (fixture.bits == 16) {
                // A 16-bit picture comes out as 5-6-5 whichever layout the file had, so 5-5-5
                // values are converted before comparing.
                uint16_t expected = is565 ? Value16(x, y, true) : Expand555(Value16(x, y, false));
                ASSERT_EQ(PixelAt16(*picture, x, y), expected) << x << "," << y;
            }
            if (fixture.bits == 24) {
                uint8_t bgr[3];
                Bgr24(x, y, bgr);
                // Compares just the three pixel bytes; what the loader leaves in the row padding
                // is not pinned down here.
                ASSERT_EQ(0, std::memcmp(p + 3 * x, bgr, 3)) << x << "," << y;
            }
        }
    }
    if (fixture.bits == 8) {
        EXPECT_EQ(picture->hasPalette, 1);
        int count = fixture.colorsUsed == 0 ? 256 : fixture.colorsUsed;
        for (int i = 0; i < 256; ++i) {
            // Entries beyond the file's count must be black. With colorsUsed 16, entries 16 to 255
            // are expected to be zero, so a stray pixel index still finds a defined colour.
            PaletteEntry want = i < count ? PaletteColour(i) : PaletteEntry{0, 0, 0, 0};
            PaletteEntry got = picture->palette[i];
            ASSERT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue)
                << "entry " << i;
        }
    }
}

// The last number of each case is the padded row length. Five 16-bit pixels are 80 bits, which
// round up to 3 units or 12 bytes; seven 24-bit pixels are 168 bits, which give 24. The names
// become part of the test names, so they must be unique and use letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Bmp, LoadFormats,
    testing::Values(
        FormatCase{"Indexed8OddWidthBottomUp", BmpFixture{5, 3, 8}, 8},
        FormatCase{"Indexed8TopDown", BmpFixture{4, -3, 8}, 4},
        FormatCase{"Indexed8ShortPalette", BmpFixture{3, 2, 8, 40, 0, {}, 16}, 4},
        FormatCase{"Rgb24Width3Padded", BmpFixture{3, 4, 24}, 12},
        FormatCase{"Rgb24TopDown", BmpFixture{7, -2, 24}, 24},
        FormatCase{"Rgb555Plain", BmpFixture{3, 3, 16}, 8},
        FormatCase{"Rgb565BitFields", BmpFixture{5, 2, 16, 40, 3, {0xF800, 0x07E0, 0x001F}}, 12},
        FormatCase{"Rgb555BitFields", BmpFixture{2, 2, 16, 40, 3, {0x7C00, 0x03E0, 0x001F}}, 4},
        FormatCase{"Rgb565V5HeaderTopDown", BmpFixture{3, -3, 16, 124, 3, {0xF800, 0x07E0, 0x001F}},
                   8},
        FormatCase{"Rgb24V4Header", BmpFixture{2, 2, 24, 108}, 8}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// With a last argument of 0 the picture reports no palette, yet its colours must still be filled
// in: drawing an 8-bit picture on a 16-bit surface looks them up.
TEST(LoadPictureMemory, LoadPaletteZeroStillKeepsColoursForDrawing)
{
    std::vector<uint8_t> file = MakeBmp(BmpFixture{2, 2, 8});
    PictureLoad load = LoadPictureFromMemory(file.data(), file.size(), 0);
    PicturePtr picture(load.picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->hasPalette, 0);
    EXPECT_EQ(picture->palette[7].green, PaletteColour(7).green);
}

// Malformed files: each is refused with its code, and no prefix of a valid file is read past
// its end (the sanitiser build would catch a read beyond the buffer).
struct BadCase {
    const char* name;
    // Damages a valid file in place. A plain function pointer is enough because the lambdas
    // capture nothing.
    void (*spoil)(std::vector<uint8_t>& file);
    int code;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class RefuseMalformed : public testing::TestWithParam<BadCase> {};

// Starts from a good 5 by 3 24-bit file of 102 bytes, 54 of headers and three rows of 16, so the
// refusal comes from what spoil changed.
TEST_P(RefuseMalformed, NullWithCode)
{
    std::vector<uint8_t> file = MakeBmp(BmpFixture{5, 3, 24});
    GetParam().spoil(file);
    int code = 0;
    PicturePtr picture = Parse(file, &code);
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(code, GetParam().code);
}

// Offsets used by the cases: 10 pixel offset, 14 header size, 18 width, 22 height, 26 planes, 28
// bits per pixel, 30 compression, 46 colours used, 54 masks or first pixels. Height 0x80000000 is
// a case of its own because its negation does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Bmp, RefuseMalformed,
    testing::Values(
        BadCase{"NotBm", [](std::vector<uint8_t>& f) { f[1] = 'X'; }, platformErrorBitmapInvalid},
        BadCase{"ZeroWidth", [](std::vector<uint8_t>& f) { Put32(f, 18, 0); },
                platformErrorBitmapInvalid},
        BadCase{"NegativeWidth",
                [](std::vector<uint8_t>& f) { Put32(f, 18, static_cast<uint32_t>(-5)); },
                platformErrorBitmapInvalid},
        BadCase{"ZeroHeight", [](std::vector<uint8_t>& f) { Put32(f, 22, 0); },
                platformErrorBitmapInvalid},
        BadCase{"MostNegativeHeight", [](std::vector<uint8_t>& f) { Put32(f, 22, 0x80000000u); },
                platformErrorBitmapInvalid},
        BadCase{"HugeWidth", [](std::vector<uint8_t>& f) { Put32(f, 18, 0x7FFFFFFF); },
                platformErrorBitmapTooLarge},
        BadCase{"HugeTopDownHeight",
                [](std::vector<uint8_t>& f) { Put32(f, 22, static_cast<uint32_t>(-100000)); },
                platformErrorBitmapTooLarge},
        BadCase{"TooManyBytes",
                [](std::vector<uint8_t>& f) {
                    // Rows of 48000 bytes times 16000 rows ask for 768,000,000 bytes. The file is
                    // also far too short for that, so the expected code requires the size limit to
                    // be judged before the missing pixels.
                    Put32(f, 18, 16000);
                    Put32(f, 22, 16000);
                },
                platformErrorBitmapTooLarge},
        BadCase{"TwoPlanes", [](std::vector<uint8_t>& f) { Put16(f, 26, 2); },
                platformErrorBitmapInvalid},
        BadCase{"Rle8",
                [](std::vector<uint8_t>& f) {
                    // Compression 1 is run-length coding. The file has no room for the 256-entry
                    // palette 8 bits would imply, so the expected code requires the compression to
                    // be judged first.
                    Put16(f, 28, 8);
                    Put32(f, 30, 1);
                },
                platformErrorBitmapUnsupported},
        BadCase{"ThirtyTwoBits", [](std::vector<uint8_t>& f) { Put16(f, 28, 32); },
                platformErrorBitmapUnsupported},
        BadCase{"SevenBits", [](std::vector<uint8_t>& f) { Put16(f, 28, 7); },
                platformErrorBitmapInvalid},
        BadCase{"BitFieldsOn24", [](std::vector<uint8_t>& f) { Put32(f, 30, 3); },
                platformErrorBitmapUnsupported},
        BadCase{"OddMasks16",
                [](std::vector<uint8_t>& f) {
                    Put16(f, 28, 16);
                    Put32(f, 30, 3);
                    // Overwrites the first pixel bytes, where the red mask is now expected. 0xF000
                    // has four bits and matches neither 5-6-5 nor 5-5-5.
                    Put32(f, 54, 0xF000);
                },
                platformErrorBitmapUnsupported},
        BadCase{"CoreHeader", [](std::vector<uint8_t>& f) { Put32(f, 14, 12); },
                platformErrorBitmapUnsupported},
        BadCase{"ShortHeaderSize", [](std::vector<uint8_t>& f) { Put32(f, 14, 20); },
                platformErrorBitmapInvalid},
        BadCase{"HeaderPastEnd", [](std::vector<uint8_t>& f) { Put32(f, 14, 0xFFFFFFF0u); },
                platformErrorBitmapInvalid},
        BadCase{"PixelOffsetPastEnd", [](std::vector<uint8_t>& f) { Put32(f, 10, 0xFFFFFFFFu); },
                platformErrorBitmapInvalid},
        BadCase{"PixelsCutOff", [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); },
                platformErrorBitmapInvalid},
        BadCase{"PaletteTooLong",
                [](std::vector<uint8_t>& f) {
                    Put16(f, 28, 8);
                    // One more entry than an 8-bit pixel can address.
                    Put32(f, 46, 257);
                },
                platformErrorBitmapInvalid},
        BadCase{"PaletteCutOff",
                [](std::vector<uint8_t>& f) {
                    Put16(f, 28, 8);
                    // Zero colours used means 256 entries, 1024 bytes from offset 54, but only 6
                    // bytes remain there.
                    f.resize(60);
                },
                platformErrorBitmapInvalid}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Tries every length from 0 to one byte short of the full file, so the cut falls in the headers,
// masks, palette and rows in turn. At length 0 the data pointer itself may be null.
TEST(LoadPictureMemory, EveryTruncationIsRefusedWithoutReadingPastTheEnd)
{
    for (const BmpFixture& fixture :
         {BmpFixture{3, 2, 8, 40, 0, {}, 4}, BmpFixture{3, 2, 16, 40, 3, {0xF800, 0x07E0, 0x001F}},
          BmpFixture{3, -2, 24}}) {
        std::vector<uint8_t> file = MakeBmp(fixture);
        for (size_t length = 0; length < file.size(); ++length) {
            // An exact-size copy, so a read past length lands outside the allocation.
            std::vector<uint8_t> prefix(file.begin(), file.begin() + length);
            PictureLoad load = LoadPictureFromMemory(prefix.data(), prefix.size(), 1);
            EXPECT_EQ(load.picture, nullptr) << fixture.bits << " bits, length " << length;
            EXPECT_NE(load.errorCode, platformOk);
            // Null when the test holds; this frees the picture if a truncated file was accepted,
            // since the EXPECT above does not stop the loop.
            FreePicture(load.picture);
        }
    }
}

// ---- LoadPicture by game file name -----------------------------------------------------------

class PictureFiles : public testing::Test {
protected:
    // The game's file names are relative, so each test runs inside a folder of its own under the
    // temporary directory. The process id in its name keeps test programs running side by side
    // apart.
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        directory = std::filesystem::temp_directory_path() /
                    ("velmora-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory / "bitmaps");
        std::filesystem::current_path(directory);
        // Reading the error code also clears it, so nothing left by an earlier test is mistaken
        // for this one's.
        LastErrorCode();
    }
    void TearDown() override
    {
        // Goes back before deleting, so the process is not left standing in a removed folder.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    // Paths are taken from the test folder SetUp made current. An existing file is replaced. A
    // failed ASSERT returns from this helper alone; the calling test goes on.
    static void Write(const char* path, const std::vector<uint8_t>& bytes)
    {
        std::FILE* f = std::fopen(path, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::filesystem::path previous, directory;
};

// The file is written with a forward slash and asked for with a backslash, so the loader has to
// translate the separator.
TEST_F(PictureFiles, GameNameWithBackslashLoads)
{
    Write("bitmaps/Startup.bmp", MakeBmp(BmpFixture{4, 4, 24}));
    PicturePtr picture(LoadPicture("bitmaps\\Startup.bmp", 1));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 4);
    EXPECT_EQ(LastErrorCode(), platformOk);
}

// The second LastErrorCode call shows that reading resets the code. A name that climbs out of the
// folder gets the same answer as a missing file.
TEST_F(PictureFiles, MissingFileGivesBitmapNotFoundOnceThenCleared)
{
    EXPECT_EQ(LoadPicture("bitmaps\\Nowhere.bmp", 1), nullptr);
    EXPECT_EQ(LastErrorCode(), platformErrorBitmapNotFound);
    EXPECT_EQ(LastErrorCode(), platformOk);
    EXPECT_EQ(LoadPicture("..\\outside.bmp", 1), nullptr);
    EXPECT_EQ(LastErrorCode(), platformErrorBitmapNotFound);
}

TEST_F(PictureFiles, BrokenFileGivesInvalidAndNamesTheFile)
{
    // The signature is right, but five bytes cannot hold even the 14-byte file header.
    Write("bitmaps/Broken.bmp", std::vector<uint8_t>{'B', 'M', 1, 2, 3});
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadPicture("bitmaps\\Broken.bmp", 1), nullptr);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LastErrorCode(), platformErrorBitmapInvalid);
    // The message must carry the name as the game gave it, backslash included, not the translated
    // path.
    EXPECT_NE(message.find("bitmaps\\Broken.bmp"), std::string::npos) << message;
}

// A picture that is not a regular file is refused at once (a FIFO would block the game), and
// the message names the file and says what is wrong with it.
TEST_F(PictureFiles, OnlyRegularFilesLoadAndTheMessageSaysWhy)
{
    std::filesystem::create_directory("bitmaps/Directory.bmp");
    ASSERT_EQ(::mkfifo("bitmaps/Fifo.bmp", 0644), 0);
    // The link is judged by what it leads to: a device that delivers zeros without end, so reading
    // it to the end would not finish.
    std::filesystem::create_symlink("/dev/zero", "bitmaps/Zero.bmp");
    Write("bitmaps/Locked.bmp", MakeBmp(BmpFixture{4, 4, 24}));
    ::chmod("bitmaps/Locked.bmp", 0);
    struct Case {
        const char* name;
        const char* message;
    };
    std::vector<Case> cases = {
        {"bitmaps\\Directory.bmp", "bitmaps\\Directory.bmp: not a regular file\n"},
        {"bitmaps\\Fifo.bmp", "bitmaps\\Fifo.bmp: not a regular file\n"},
        {"bitmaps\\Zero.bmp", "bitmaps\\Zero.bmp: not a regular file\n"},
    };
    if (::access("bitmaps/Locked.bmp", R_OK) != 0) {   // root reads it all the same
        cases.push_back({"bitmaps\\Locked.bmp", "bitmaps\\Locked.bmp: permission denied\n"});
    }
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadPicture(c.name, 1), nullptr) << c.name;
        // Compares the entire output, so an extra line or a second report fails too.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_NE(LastErrorCode(), platformOk) << c.name;
    }
}

// A file is read in parts (headers, then the rows straight into place, a batch of rows at a
// time); the result must be exactly what parsing the whole file in memory gives, for large
// and small files, both row orders, more rows than one batch, odd headers and broken files.
TEST_F(PictureFiles, FileLoadMatchesTheMemoryParserByteForByte)
{
    struct Case {
        const char* name;
        BmpFixture fixture;
        // Null leaves the fixture's file intact.
        void (*spoil)(std::vector<uint8_t>& file);
    };
    // The broken cases keep a file of 54 + 40 * 120 = 4854 bytes, or one less, so the faults are
    // met on a file of some size. For rows overlapping the headers no outcome is prescribed, just
    // that both ways of loading agree.
    const Case cases[] = {
        {"small 8-bit, read whole", BmpFixture{5, 3, 8}, nullptr},
        {"large 24-bit bottom-up, several row batches", BmpFixture{33, 600, 24}, nullptr},
        {"large 24-bit top-down", BmpFixture{50, -300, 24}, nullptr},
        {"large 8-bit short palette", BmpFixture{70, 90, 8, 40, 0, {}, 16}, nullptr},
        {"large 5-5-5", BmpFixture{61, 70, 16}, nullptr},
        {"large 5-6-5, V5 header, top-down",
         BmpFixture{40, -80, 16, 124, 3, {0xF800, 0x07E0, 0x001F}}, nullptr},
        {"header longer than the first read", BmpFixture{40, 40, 24, 5000}, nullptr},
        {"pixels cut off", BmpFixture{40, 40, 24},
         [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); }},
        {"pixel offset past the end", BmpFixture{40, 40, 24},
         [](std::vector<uint8_t>& f) { Put32(f, 10, 0xFFFFFFF0u); }},
        {"header size past the end", BmpFixture{40, 40, 24},
         [](std::vector<uint8_t>& f) { Put32(f, 14, 0xFFFFFFF0u); }},
        {"rows overlapping the headers", BmpFixture{40, 40, 24},
         [](std::vector<uint8_t>& f) { Put32(f, 10, 20); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = MakeBmp(c.fixture);
        if (c.spoil != nullptr) c.spoil(bytes);
        Write("bitmaps/Case.bmp", bytes);
        int memoryCode = 0;
        PicturePtr expected = Parse(bytes, &memoryCode);
        // Broken cases report to stderr; the text is captured and dropped here because another
        // test checks the wording.
        testing::internal::CaptureStderr();
        PicturePtr loaded(LoadPicture("bitmaps\\Case.bmp", 1));
        testing::internal::GetCapturedStderr();
        // Read right after the load, which also clears the code before the next case.
        EXPECT_EQ(LastErrorCode(), memoryCode) << c.name;
        ASSERT_EQ(loaded == nullptr, expected == nullptr) << c.name;
        // Both are null here, as the ASSERT above made sure, so there is nothing to compare.
        if (expected == nullptr) continue;
        EXPECT_EQ(loaded->width, expected->width) << c.name;
        EXPECT_EQ(loaded->height, expected->height) << c.name;
        EXPECT_EQ(loaded->bitsPerPixel, expected->bitsPerPixel) << c.name;
        ASSERT_EQ(loaded->rowBytes, expected->rowBytes) << c.name;
        // Covers whole rows, padding included, which is why the row lengths had to match first.
        EXPECT_EQ(0, std::memcmp(loaded->pixels, expected->pixels,
                                 static_cast<size_t>(expected->rowBytes) * expected->height))
            << c.name;
        EXPECT_EQ(0, std::memcmp(loaded->palette, expected->palette, sizeof expected->palette))
            << c.name;
        EXPECT_EQ(loaded->hasPalette, expected->hasPalette) << c.name;
    }
}

// ---- PutPicture --------------------------------------------------------------------------------

constexpr uint8_t guard = 0xA5;   // surface bytes the picture must not touch

// Owns the bytes that surface.pixels points to. A copy would still point into the original's
// buffer, so pass it by reference or use it in place.
struct TestSurface {
    std::vector<uint8_t> memory;
    DrawingSurface surface{};
    TestSurface(int width, int height, int bits, int extraRowBytes = 0)
    {
        surface.width = width;
        surface.height = height;
        surface.bitsPerPixel = bits;
        // extraRowBytes adds padding behind the visible pixels. Seven 16-bit pixels with 3 extra
        // bytes give 17, an odd length, so every second row starts at an odd offset.
        surface.rowBytes = width * bits / 8 + extraRowBytes;
        memory.assign(static_cast<size_t>(surface.rowBytes) * height, guard);
        surface.pixels = memory.data();
    }
};

// Looks at the second pixel of each 2 by 1 picture, which also proves that source and target
// advance by their own pixel sizes. The 16-bit surface is reused, each picture overwriting the one
// before.
TEST(PutPicture, ConvertsEachFormatPairToTheSurfaceFormat)
{
    PicturePtr indexed = Parse(MakeBmp(BmpFixture{2, 1, 8}));
    PicturePtr rgb565 = Parse(MakeBmp(BmpFixture{2, 1, 16, 40, 3, {0xF800, 0x07E0, 0x001F}}));
    PicturePtr bgr24 = Parse(MakeBmp(BmpFixture{2, 1, 24}));
    ASSERT_TRUE(indexed && rgb565 && bgr24);

    TestSurface eight(2, 1, 8);
    PutPicture(&eight.surface, 0, 0, indexed.get(), 0);
    EXPECT_EQ(eight.memory[1], Index8(1, 0));   // indices copied

    TestSurface sixteen(2, 1, 16);
    uint16_t got;
    PutPicture(&sixteen.surface, 0, 0, indexed.get(), 0);   // through the picture's palette
    PaletteEntry c = PaletteColour(Index8(1, 0));
    std::memcpy(&got, sixteen.memory.data() + 2, 2);
    EXPECT_EQ(got, PackRgb565(c.red, c.green, c.blue));
    PutPicture(&sixteen.surface, 0, 0, rgb565.get(), 0);
    std::memcpy(&got, sixteen.memory.data() + 2, 2);
    EXPECT_EQ(got, Value16(1, 0, true));
    PutPicture(&sixteen.surface, 0, 0, bgr24.get(), 0);
    uint8_t bgr[3];
    Bgr24(1, 0, bgr);
    std::memcpy(&got, sixteen.memory.data() + 2, 2);
    // Bgr24 fills the array blue first, so the indices run backwards to give red, green, blue.
    EXPECT_EQ(got, PackRgb565(bgr[2], bgr[1], bgr[0]));
    EXPECT_EQ(PackRgb565(255, 255, 255), 0xFFFF);
    EXPECT_EQ(PackRgb565(0xF8, 0, 0), 0xF800);
}

TEST(PutPicture, TrueColourOnIndexedSurfaceDrawsNothingAndSaysSo)
{
    PicturePtr bgr24 = Parse(MakeBmp(BmpFixture{2, 2, 24}));
    TestSurface eight(4, 4, 8);
    // Clears any code left from earlier, so the one read below belongs to this PutPicture call.
    LastErrorCode();
    PutPicture(&eight.surface, 0, 0, bgr24.get(), 0);
    EXPECT_EQ(LastErrorCode(), platformErrorBitmapUnsupported);
    for (uint8_t b : eight.memory) ASSERT_EQ(b, guard);
}

// Clipping: every offset that puts the picture across an edge, a corner, fully outside or at
// the extremes of int, for every drawable format pair, gives exactly the reference's bytes,
// and the surface's row padding is never written.
TEST(PutPicture, ClipsLikeTheReferenceAtEveryEdge)
{
    const BmpFixture pictures[] = {BmpFixture{5, 3, 8},
                                   BmpFixture{5, -3, 16, 40, 3, {0xF800, 0x07E0, 0x001F}},
                                   BmpFixture{5, 3, 24}};
    // Chosen for a 5 by 3 picture on a 7 by 4 surface: x = -4 leaves one column showing and -5
    // none, x = 6 leaves one and 7 none. Adding the picture's width to INT_MAX would overflow an
    // int, so the clipping cannot rely on that sum.
    const int offsets[] = {INT_MIN, -6, -5, -4, -1, 0, 1, 3, 6, 7, 8, INT_MAX};
    for (const BmpFixture& fixture : pictures) {
        PicturePtr picture = Parse(MakeBmp(fixture));
        ASSERT_NE(picture, nullptr);
        for (int bits : {8, 16}) {
            // High-colour and true-colour pictures have no drawable form on an indexed surface, so
            // those pairs are left out.
            if (bits == 8 && fixture.bits != 8) continue;
            for (int x : offsets) {
                for (int y : offsets) {
                    TestSurface fast(7, 4, bits, 3), plain(7, 4, bits, 3);
                    PutPicture(&fast.surface, x, y, picture.get(), 0);
                    PutPicturePlain(&plain.surface, x, y, picture.get());
                    ASSERT_EQ(fast.memory, plain.memory)
                        << fixture.bits << "->" << bits << " at " << x << "," << y;
                    for (int row = 0; row < 4; ++row) {
                        for (int pad = 0; pad < 3; ++pad) {
                            // Checked apart from the comparison above, which would still pass if
                            // both functions wrote into the padding in the same way.
                            ASSERT_EQ(fast.memory[row * fast.surface.rowBytes + 7 * bits / 8 + pad],
                                      guard);
                        }
                    }
                }
            }
        }
    }
}

// At (2, 2) the picture's columns 0 to 3 and rows 0 to 1 are visible, so the surface's last byte
// is picture pixel (3, 1). At (-3, -2) just pixels (3, 2) and (4, 2) remain, in the top left
// corner; the byte after them was touched by neither call.
TEST(PutPicture, PlacesTheTopLeftPixelAtXYAndCutsAtTheRightAndBottom)
{
    PicturePtr picture = Parse(MakeBmp(BmpFixture{5, 3, 8}));
    TestSurface surface(6, 4, 8);
    PutPicture(&surface.surface, 2, 2, picture.get(), 0);
    EXPECT_EQ(surface.memory[0], guard);
    EXPECT_EQ(surface.memory[2 * 6 + 2], Index8(0, 0));
    EXPECT_EQ(surface.memory[3 * 6 + 5], Index8(3, 1));
    PutPicture(&surface.surface, -3, -2, picture.get(), 0);
    EXPECT_EQ(surface.memory[0], Index8(3, 2));
    EXPECT_EQ(surface.memory[1], Index8(4, 2));
    EXPECT_EQ(surface.memory[2], guard);
}

}   // namespace
