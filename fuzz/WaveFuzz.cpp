// Fuzz target: the WAV reader and the conversion to the mixer's format, as the sound cache
// uses them (44100 frames per second, stereo). Long sounds are converted in part: the first
// frames of the output and the last ones, which read the end of the samples.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "fuzz/FuzzSupport.h"
#include "platform/Wave.h"

namespace {

constexpr int mixRate = 44100;
constexpr int mixChannels = 2;
constexpr size_t maxConvertedFrames = size_t{1} << 12;

int16_t converted[maxConvertedFrames * mixChannels];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveInfo wave{};
    const char* fault = ParseWave(data, size, &wave);
    if (fault != nullptr) return 0;
    FUZZ_CHECK(wave.channels == 1 || wave.channels == 2);
    FUZZ_CHECK(wave.bitsPerSample == 8 || wave.bitsPerSample == 16);
    FUZZ_CHECK(wave.sampleRate >= minWaveRate && wave.sampleRate <= maxWaveRate);
    const size_t frameBytes = static_cast<size_t>(wave.channels * wave.bitsPerSample / 8);
    FUZZ_CHECK(wave.frameCount == 0 || (wave.samples >= data &&
               wave.samples + wave.frameCount * frameBytes <= data + size));
    // The tail: the last frames of the samples, as few as give at most a buffer of output.
    WaveInfo tail = wave;
    const size_t tailFrames = maxConvertedFrames * static_cast<size_t>(wave.sampleRate) / mixRate;
    if (tail.frameCount > tailFrames) {
        tail.samples += (tail.frameCount - tailFrames) * frameBytes;
        tail.frameCount = tailFrames;
    }
    for (const WaveInfo* part : {&wave, &tail}) {
        for (int channels = 1; channels <= mixChannels; ++channels) {
            size_t frames = ConvertedFrameCount(*part, mixRate);
            if (frames > maxConvertedFrames) frames = maxConvertedFrames;
            ConvertWave(*part, mixRate, channels, converted, frames);
        }
    }
    return 0;
}
