// SPDX-License-Identifier: MIT
#include "tools/mediagen/Encode.h"

// Turns pictures and sample runs into complete BMP and WAV files in memory. Each encoder writes
// its header first, with sizes worked out from the dimensions or the sample count, then appends
// the pixel or sample bytes, so those sizes must agree exactly with what follows. Numbers go out
// byte by byte, low byte first, whatever the byte order of the machine.
constexpr uint32_t bmpFileHeaderBytes = 14;
constexpr uint32_t bmpInfoHeaderBytes = 40;
constexpr int32_t bmpPixelsPerMetre = 2835;   // 72 dots per inch
constexpr uint16_t wavFormatPcm = 1;
constexpr uint16_t wavBitsPerSample = 16;
constexpr uint32_t wavFormatChunkBytes = 16;

// Only the low 16 bits are kept: 0x12345 is written as 45 23.
static void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

static void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The array of five holds four letters and the closing zero, which must not reach the file.
static void PutTag(std::vector<uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Adding 3 and clearing the two low bits rounds up to a multiple of 4: a row 5 pixels wide at 3
// bytes each takes 15 bytes and is stored as 16.
static uint32_t RowBytes(int width, int bytesPerPixel)
{
    return (static_cast<uint32_t>(width) * bytesPerPixel + 3) & ~3u;
}

static void PutBmpHeaders(std::vector<uint8_t>& out, int width, int height, int bitsPerPixel,
                          uint32_t colours)
{
    uint32_t imageBytes = RowBytes(width, bitsPerPixel / 8) * height;
    // With 256 colours the pixels start at 14 + 40 + 1024 = 1078; without a table, at 54.
    uint32_t pixelOffset = bmpFileHeaderBytes + bmpInfoHeaderBytes + colours * 4;
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixelOffset + imageBytes);
    Put32(out, 0);   // two reserved words
    Put32(out, pixelOffset);
    Put32(out, bmpInfoHeaderBytes);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));   // positive: rows stored bottom-up
    Put16(out, 1);                               // planes
    Put16(out, static_cast<uint32_t>(bitsPerPixel));
    Put32(out, 0);   // BI_RGB, uncompressed
    Put32(out, imageBytes);
    Put32(out, bmpPixelsPerMetre);
    Put32(out, bmpPixelsPerMetre);
    Put32(out, colours);
    Put32(out, 0);   // all colours important
}

std::vector<uint8_t> EncodeBmp8(const IndexedPicture& picture,
                                std::span<const PaletteRgb, paletteEntries> palette)
{
    std::vector<uint8_t> out;
    PutBmpHeaders(out, picture.width, picture.height, 8, paletteEntries);
    for (const PaletteRgb& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    uint32_t padding = RowBytes(picture.width, 1) - picture.width;
    // indices must hold width * height entries; the last row goes out first to match the positive
    // height in the header.
    for (int y = picture.height - 1; y >= 0; --y) {
        auto row = picture.indices.begin() + static_cast<ptrdiff_t>(y) * picture.width;
        out.insert(out.end(), row, row + picture.width);
        out.insert(out.end(), padding, 0);
    }
    return out;
}

std::vector<uint8_t> EncodeBmp24(const TruePicture& picture)
{
    std::vector<uint8_t> out;
    PutBmpHeaders(out, picture.width, picture.height, 24, 0);
    uint32_t padding = RowBytes(picture.width, 3) - picture.width * 3;
    for (int y = picture.height - 1; y >= 0; --y) {
        const uint8_t* row = picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3;
        for (int x = 0; x < picture.width; ++x) {
            out.push_back(row[x * 3 + 2]);   // stored blue, green, red
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        out.insert(out.end(), padding, 0);
    }
    return out;
}

std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate)
{
    uint32_t blockAlign = wavBitsPerSample / 8;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * blockAlign;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 1000 samples give 2000 data
    // bytes, a size of 2036 and a file of 2044.
    Put32(out, 4 + 8 + wavFormatChunkBytes + 8 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, wavFormatChunkBytes);
    Put16(out, wavFormatPcm);
    Put16(out, 1);   // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, wavBitsPerSample);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}
