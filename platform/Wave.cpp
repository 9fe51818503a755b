// SPDX-License-Identifier: MIT
// WAV parsing (see Wave.h).
#include "platform/Wave.h"

#include <cstring>

namespace {

constexpr size_t riffHeaderBytes = 12;         // "RIFF", size, "WAVE"
constexpr size_t chunkHeaderBytes = 8;         // id, size
constexpr size_t pcmFormatBytes = 16;          // the fmt fields we read
constexpr size_t extensibleFormatBytes = 40;   // with the sub-format GUID
constexpr size_t subFormatOffset = 24;         // of the GUID inside an extensible fmt chunk
constexpr uint16_t formatPcm = 1;
constexpr uint16_t formatExtensible = 0xFFFE;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p)
{
    // Each byte is widened to 32 bits before it is shifted; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads the fmt chunk body into info (samples and frames stay unset). Returns the fault or null.
const char* ReadFormat(const uint8_t* body, size_t bodySize, WaveInfo* info)
{
    if (bodySize < pcmFormatBytes) return "fmt chunk too short";
    uint16_t format = ReadU16(body);
    if (format == formatExtensible) {
        if (bodySize < extensibleFormatBytes) return "extensible fmt chunk too short";
        // The sub-format GUID begins with the ordinary format code, so both kinds of fmt chunk go
        // through the same PCM test below.
        format = ReadU16(body + subFormatOffset);
    }
    if (format != formatPcm) return "not PCM";
    info->channels = ReadU16(body + 2);
    uint32_t rate = ReadU32(body + 4);
    uint16_t blockAlign = ReadU16(body + 12);
    info->bitsPerSample = ReadU16(body + 14);
    if (info->channels != 1 && info->channels != 2) return "only mono and stereo are played";
    if (info->bitsPerSample != 8 && info->bitsPerSample != 16)
        return "only 8- and 16-bit samples are played";
    // Compared unsigned, so a rate above INT_MAX is refused here before the narrowing to int.
    if (rate < static_cast<uint32_t>(minWaveRate) || rate > static_cast<uint32_t>(maxWaveRate)) {
        return "sample rate out of range";
    }
    info->sampleRate = static_cast<int>(rate);
    // ParseWave counts frames by this same product, so the file has to agree with it: 16-bit
    // stereo gives 2 * 16 / 8 = 4 bytes.
    if (blockAlign != info->channels * info->bitsPerSample / 8)
        return "block size does not match the format";
    return nullptr;
}

}   // namespace

// Walks the chunk list once, noting the first fmt and the first data chunk, and joins them only
// after the walk because either may come first. On a fault samples stays null and frameCount 0,
// though the format fields may already be filled.
const char* ParseWave(const uint8_t* data, size_t size, WaveInfo* info)
{
    *info = WaveInfo{};
    if (data == nullptr || size < riffHeaderBytes) return "shorter than a WAV header";
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t offset = riffHeaderBytes;
    // offset never passes size, so this unsigned subtraction cannot wrap: the walk goes on only
    // when a chunk ends at least one byte before the end, which leaves room for the pad byte.
    while (size - offset >= chunkHeaderBytes) {
        const uint8_t* chunk = data + offset;
        size_t available = size - offset - chunkHeaderBytes;
        size_t chunkSize = ReadU32(chunk + 4);
        size_t bodySize = chunkSize < available ? chunkSize : available;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            const char* fault = ReadFormat(chunk + chunkHeaderBytes, bodySize, info);
            if (fault != nullptr) return fault;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && samples == nullptr) {
            samples = chunk + chunkHeaderBytes;
            sampleBytes = bodySize;
        }
        // A chunk that reaches or overruns the end is the last one. With 100 bytes left and a
        // stated size of 5000, the body is cut to 100 and the walk stops.
        if (chunkSize >= available) break;
        offset += chunkHeaderBytes + chunkSize +
                  (chunkSize & 1);   // chunks are padded to even sizes
    }
    if (!haveFormat) return "no fmt chunk";
    if (samples == nullptr) return "no data chunk";
    info->samples = samples;
    // The division drops a partial last frame: 10 bytes of 16-bit stereo make 2 frames. ReadFormat
    // has ruled out a zero divisor.
    info->frameCount = sampleBytes / (info->channels * info->bitsPerSample / 8);
    return nullptr;
}

size_t ConvertedFrameCount(const WaveInfo& wave, int outRate)
{
    if (wave.sampleRate <= 0 || outRate <= 0) return 0;
    // Multiplied in 64 bits since frames times rate can exceed 32; the result rounds down, so 3
    // frames from 44100 to 22050 give 1.
    return static_cast<size_t>(static_cast<uint64_t>(wave.frameCount) * outRate / wave.sampleRate);
}
