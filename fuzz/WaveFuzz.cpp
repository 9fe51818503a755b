// SPDX-License-Identifier: MIT
// Fuzz target: the WAV reader as the sound cache uses it: the samples it points at lie inside
// the file, and the length at the mixer's rate (44100 frames per second) stays in proportion.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/Wave.h"

namespace {

constexpr int mixRate = 44100;

volatile uint32_t sampleSum;   // keeps the read of the samples from being left out

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveInfo wave{};
    const char* fault = ParseWave(data, size, &wave);
    if (fault != nullptr) return 0;
    FUZZ_CHECK(wave.channels == 1 || wave.channels == 2);
    FUZZ_CHECK(wave.bitsPerSample == 8 || wave.bitsPerSample == 16);
    FUZZ_CHECK(wave.sampleRate >= minWaveRate && wave.sampleRate <= maxWaveRate);
    const size_t frameBytes = static_cast<size_t>(wave.channels * wave.bitsPerSample / 8);
    FUZZ_CHECK(
        wave.frameCount == 0 ||
        (wave.samples >= data && wave.samples + wave.frameCount * frameBytes <= data + size));
    // Every byte the sound's converter will be handed is read, so a bound the parser got wrong
    // is caught here rather than in the audio thread.
    uint32_t sum = 0;
    for (size_t i = 0; i < wave.frameCount * frameBytes; ++i) sum += wave.samples[i];
    sampleSum = sum;
    FUZZ_CHECK(ConvertedFrameCount(wave, mixRate) <= wave.frameCount * (mixRate / minWaveRate + 1));
    return 0;
}
