// SPDX-License-Identifier: MIT
// WAV parsing (formats, chunk layout, damaged files) and conversion to the mixer's format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Wave.h"

namespace {

// Builds WAV files byte by byte in memory and checks what ParseWave makes of them. The append
// helpers write low byte first, the chunk builders use them, and Riff joins finished chunks under
// one header. ParseWave answers null when it accepts a file and has filled the WaveInfo, otherwise
// a text saying why not. The last test checks the frame count worked out for conversion to another
// sample rate.
void Append16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF);
}
void Append32(std::vector<uint8_t>& b, uint32_t v)
{
    Append16(b, v & 0xFFFF), Append16(b, v >> 16);
}
void AppendId(std::vector<uint8_t>& b, const char* id)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// The byte rate and frame size are derived, multiplying before dividing by 8: 2 channels of 16
// bits at 22050 give 88200 bytes a second and 4 bytes a frame.
std::vector<uint8_t> FormatChunk(int channels, int bits, int rate, uint16_t tag = 1)
{
    std::vector<uint8_t> b;
    AppendId(b, "fmt ");
    Append32(b, 16);
    Append16(b, tag);
    Append16(b, channels);
    Append32(b, rate);
    Append32(b, rate * channels * bits / 8);
    Append16(b, channels * bits / 8);
    Append16(b, bits);
    return b;
}

// The stated size is written as given and never checked against the body, so a test can make a
// chunk lie about its length. An odd body gets a pad byte that the stated size leaves out: 3 bytes
// stated as 3 take 8 + 3 + 1 = 12 bytes.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body, uint32_t statedSize)
{
    std::vector<uint8_t> b;
    AppendId(b, id);
    Append32(b, statedSize);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

std::vector<uint8_t> Riff(std::initializer_list<std::vector<uint8_t>> chunks)
{
    std::vector<uint8_t> b;
    AppendId(b, "RIFF");
    // Placeholder, overwritten below once the total length is known.
    Append32(b, 0);
    AppendId(b, "WAVE");
    for (const auto& c : chunks) b.insert(b.end(), c.begin(), c.end());
    // The size field leaves out the first 8 bytes, the id and the field itself.
    uint32_t size = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &size, 4);
    return b;
}

std::vector<uint8_t> Samples16(std::initializer_list<int16_t> values)
{
    std::vector<uint8_t> b;
    // The cast keeps the bit pattern of negative values: -100 becomes 0xFF9C, stored as 9C FF.
    for (int16_t v : values) Append16(b, static_cast<uint16_t>(v));
    return b;
}

TEST(ParseWave, ReadsFormatAndFramesWhateverTheChunkOrder)
{
    std::vector<uint8_t> data = Samples16({100, -100, 200, -200, 300, -300});
    // Three bytes force a pad byte, so the data chunk is found only if the parser steps over it.
    // The format comes last, when the data has already gone by.
    std::vector<uint8_t> odd = {1, 2, 3};
    std::vector<uint8_t> file = Riff(
        {Chunk("LIST", odd, 3), Chunk("data", data, 12), FormatChunk(2, 16, 22050)});
    WaveInfo wave;
    ASSERT_EQ(ParseWave(file.data(), file.size(), &wave), nullptr);
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.bitsPerSample, 16);
    EXPECT_EQ(wave.sampleRate, 22050);
    EXPECT_EQ(wave.frameCount, 3u);
    EXPECT_EQ(0, std::memcmp(wave.samples, data.data(), data.size()));
}

TEST(ParseWave, ExtensibleFormatCarryingPcmIsRead)
{
    std::vector<uint8_t> format;
    AppendId(format, "fmt ");
    // The 40 bytes are the 16 basic ones, a 2-byte extension length and the 22 bytes it announces.
    Append32(format, 40);
    Append16(format, 0xFFFE), Append16(format, 1), Append32(format, 8000), Append32(format, 16000);
    Append16(format, 2), Append16(format, 16), Append16(format, 22), Append16(format, 16),
        Append32(format, 4);
    Append16(format, 1);   // sub-format: PCM
    for (int i = 0; i < 14; ++i) format.push_back(0);
    std::vector<uint8_t> file = Riff({format, Chunk("data", Samples16({1, 2}), 4)});
    WaveInfo wave;
    EXPECT_EQ(ParseWave(file.data(), file.size(), &wave), nullptr);
    EXPECT_EQ(wave.frameCount, 2u);
}

// A data chunk that claims more than the file holds (a cut download, a streaming writer) plays
// what is there, in whole frames.
TEST(ParseWave, DataCutShortPlaysTheWholeFramesThatAreThere)
{
    // Ten bytes at 4 bytes a frame make two whole frames; the 2 left over are not counted.
    std::vector<uint8_t> file = Riff(
        {FormatChunk(2, 16, 44100), Chunk("data", std::vector<uint8_t>(10, 0), 0xFFFFFFFF)});
    WaveInfo wave;
    ASSERT_EQ(ParseWave(file.data(), file.size(), &wave), nullptr);
    EXPECT_EQ(wave.frameCount, 2u);
}

struct BadWave {
    const char* name;
    std::vector<uint8_t> file;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const BadWave& c, std::ostream* os) { *os << c.name; }

class RefuseWave : public testing::TestWithParam<BadWave> {};

TEST_P(RefuseWave, WithAReason)
{
    const std::vector<uint8_t>& file = GetParam().file;
    // For the empty case data() may be null, so ParseWave has to refuse a length of 0 without
    // reading.
    std::vector<uint8_t> exact(file.begin(), file.end());
    WaveInfo wave;
    const char* reason = ParseWave(exact.data(), exact.size(), &wave);
    ASSERT_NE(reason, nullptr);
    EXPECT_GT(std::strlen(reason), 0u);
}

// A valid body for the cases whose fault lies in the format, so that the data gives no other
// ground for refusal.
std::vector<uint8_t> Data8() { return Chunk("data", {128, 129}, 2); }

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Wave, RefuseWave,
    testing::Values(BadWave{"Empty", {}},
                    BadWave{"NotRiff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
                    BadWave{"NoFormat", Riff({Data8()})},
                    BadWave{"NoData", Riff({FormatChunk(1, 8, 8000)})},
                    BadWave{"Compressed", Riff({FormatChunk(1, 8, 8000, 2), Data8()})},
                    BadWave{"ThreeChannels", Riff({FormatChunk(3, 8, 8000), Data8()})},
                    BadWave{"TwentyFourBits", Riff({FormatChunk(1, 24, 8000), Data8()})},
                    BadWave{"RateZero", Riff({FormatChunk(1, 8, 0), Data8()})},
                    BadWave{"RateAbsurd", Riff({FormatChunk(1, 8, 10000000), Data8()})},
                    BadWave{"FormatCutShort", Riff({Chunk("fmt ", {1, 0, 1, 0}, 16)})}),
    [](const testing::TestParamInfo<BadWave>& info) { return std::string(info.param.name); });

TEST(ParseWave, EveryTruncationIsSafe)
{
    std::vector<uint8_t> file = Riff(
        {FormatChunk(2, 16, 11025), Chunk("data", Samples16({1, 2, 3, 4}), 8)});
    // The file is 12 + 24 + 8 + 8 = 52 bytes, so lengths 0 to 51 are tried. A prefix may be
    // refused or accepted, but never with more than the two frames of the whole file.
    for (size_t length = 0; length < file.size(); ++length) {
        std::vector<uint8_t> prefix(file.begin(), file.begin() + length);
        WaveInfo wave;
        const char* reason = ParseWave(prefix.data(), prefix.size(), &wave);
        if (reason == nullptr) {
            EXPECT_LE(wave.frameCount, 2u) << length;
        }
    }
}

TEST(ConvertedFrameCount, ScalesTheLengthToTheOutputRate)
{
    std::vector<uint8_t> samples = Samples16({0, 1000, 2000});
    // 3 frames at 22050 become 3 * 44100 / 22050 = 6. At 44100 to 8000 the result is 0.54, cut
    // down to 0, and a source rate of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(ConvertedFrameCount(WaveInfo{1, 16, 22050, samples.data(), 3}, 44100), 6u);
    EXPECT_EQ(ConvertedFrameCount(WaveInfo{1, 16, 44100, samples.data(), 3}, 8000), 0u);
    EXPECT_EQ(ConvertedFrameCount(WaveInfo{1, 16, 0, samples.data(), 3}, 44100), 0u);
}

}   // namespace
