// WAV parsing (formats, chunk layout, damaged files) and conversion to the mixer's format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Wave.h"

namespace {

void Append16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); }
void Append32(std::vector<uint8_t>& b, uint32_t v) { Append16(b, v & 0xFFFF), Append16(b, v >> 16); }
void AppendId(std::vector<uint8_t>& b, const char* id)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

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
    Append32(b, 0);
    AppendId(b, "WAVE");
    for (const auto& c : chunks) b.insert(b.end(), c.begin(), c.end());
    uint32_t size = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &size, 4);
    return b;
}

std::vector<uint8_t> Samples16(std::initializer_list<int16_t> values)
{
    std::vector<uint8_t> b;
    for (int16_t v : values) Append16(b, static_cast<uint16_t>(v));
    return b;
}

TEST(ParseWave, ReadsFormatAndFramesWhateverTheChunkOrder)
{
    std::vector<uint8_t> data = Samples16({100, -100, 200, -200, 300, -300});
    std::vector<uint8_t> odd = {1, 2, 3};
    std::vector<uint8_t> file = Riff({Chunk("LIST", odd, 3), Chunk("data", data, 12), FormatChunk(2, 16, 22050)});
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
    Append32(format, 40);
    Append16(format, 0xFFFE), Append16(format, 1), Append32(format, 8000), Append32(format, 16000);
    Append16(format, 2), Append16(format, 16), Append16(format, 22), Append16(format, 16), Append32(format, 4);
    Append16(format, 1);                                   // sub-format: PCM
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
    std::vector<uint8_t> file = Riff({FormatChunk(2, 16, 44100), Chunk("data", std::vector<uint8_t>(10, 0), 0xFFFFFFFF)});
    WaveInfo wave;
    ASSERT_EQ(ParseWave(file.data(), file.size(), &wave), nullptr);
    EXPECT_EQ(wave.frameCount, 2u);
}

struct BadWave {
    const char* name;
    std::vector<uint8_t> file;
};

void PrintTo(const BadWave& c, std::ostream* os) { *os << c.name; }

class RefuseWave : public testing::TestWithParam<BadWave> {};

TEST_P(RefuseWave, WithAReason)
{
    const std::vector<uint8_t>& file = GetParam().file;
    std::vector<uint8_t> exact(file.begin(), file.end());
    WaveInfo wave;
    const char* reason = ParseWave(exact.data(), exact.size(), &wave);
    ASSERT_NE(reason, nullptr);
    EXPECT_GT(std::strlen(reason), 0u);
}

std::vector<uint8_t> Data8() { return Chunk("data", {128, 129}, 2); }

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
    std::vector<uint8_t> file = Riff({FormatChunk(2, 16, 11025), Chunk("data", Samples16({1, 2, 3, 4}), 8)});
    for (size_t length = 0; length < file.size(); ++length) {
        std::vector<uint8_t> prefix(file.begin(), file.begin() + length);
        WaveInfo wave;
        const char* reason = ParseWave(prefix.data(), prefix.size(), &wave);
        if (reason == nullptr) {
            EXPECT_LE(wave.frameCount, 2u) << length;
        }
    }
}

TEST(ConvertWave, EightBitCentreIsSilenceAndMonoFeedsBothSides)
{
    std::vector<uint8_t> samples = {128, 255, 0};
    WaveInfo wave{1, 8, 8000, samples.data(), 3};
    int16_t out[6];
    ConvertWave(wave, 8000, 2, out, 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 127 * 256);
    EXPECT_EQ(out[3], 127 * 256);
    EXPECT_EQ(out[4], -128 * 256);
}

TEST(ConvertWave, StereoToMonoTakesTheMean)
{
    std::vector<uint8_t> samples = Samples16({1000, 3000, -4000, 0});
    WaveInfo wave{2, 16, 44100, samples.data(), 2};
    int16_t out[2];
    ConvertWave(wave, 44100, 1, out, 2);
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[1], -2000);
}

TEST(ConvertWave, DoublingTheRateInterpolatesAndKeepsTheLength)
{
    std::vector<uint8_t> samples = Samples16({0, 1000, 2000});
    WaveInfo wave{1, 16, 22050, samples.data(), 3};
    ASSERT_EQ(ConvertedFrameCount(wave, 44100), 6u);
    int16_t out[6];
    ConvertWave(wave, 44100, 1, out, 6);
    const int16_t expected[6] = {0, 500, 1000, 1500, 2000, 2000};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(ConvertWave, ExtremeSamplesDoNotWrap)
{
    std::vector<uint8_t> samples = Samples16({32767, -32768, 32767, -32768});
    WaveInfo wave{2, 16, 8000, samples.data(), 2};
    std::vector<int16_t> out(ConvertedFrameCount(wave, 44100) * 2);
    ConvertWave(wave, 44100, 2, out.data(), out.size() / 2);
    for (size_t i = 0; i < out.size(); i += 2) {
        EXPECT_EQ(out[i], 32767);
        EXPECT_EQ(out[i + 1], -32768);
    }
}

// The audio callback converts a sound a piece at a time, at whatever lengths the device asks
// for; the pieces must join into exactly the sound converted whole.
TEST(ConvertWave, PiecesJoinIntoTheWholeConversion)
{
    std::vector<uint8_t> samples;
    for (int i = 0; i < 997; ++i) Append16(samples, static_cast<uint32_t>(i * 7919));
    for (const WaveInfo wave : {WaveInfo{1, 16, 22050, samples.data(), 997}, WaveInfo{2, 16, 11025, samples.data(), 498}}) {
        for (int rate : {44100, 22050, 8000}) {
            const size_t frames = ConvertedFrameCount(wave, rate);
            std::vector<int16_t> whole(frames * 2), pieces(frames * 2);
            ConvertWave(wave, rate, 2, whole.data(), frames);
            for (size_t first = 0, length = 1; first < frames; first += length, length = length * 3 % 1031 + 1) {
                const size_t count = std::min(length, frames - first);
                ConvertWaveFrames(wave, rate, 2, first, pieces.data() + first * 2, count);
            }
            EXPECT_EQ(pieces, whole) << wave.channels << " channels at " << rate;
        }
    }
}

}  // namespace
