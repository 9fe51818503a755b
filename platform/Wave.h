// SPDX-License-Identifier: MIT
// WAV files: parsing a whole file held in memory. No SDL here, so the parser can be tested and
// fuzzed on its own; the sound output converts the samples with SDL's converter.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t maxWaveFileBytes = size_t{32} << 20;   // bigger files are refused
constexpr size_t maxConvertedWaveBytes = size_t{64}
                                         << 20;   // after conversion to the mixer's format
constexpr int minWaveRate = 1000;                 // samples per second
constexpr int maxWaveRate = 192000;

// The samples of a parsed file: PCM, 8-bit unsigned or 16-bit signed little-endian,
// interleaved when stereo. samples points into the buffer that was parsed.
struct WaveInfo {
    int channels;        // 1 or 2
    int bitsPerSample;   // 8 or 16
    int sampleRate;      // minWaveRate .. maxWaveRate
    const uint8_t* samples;
    size_t frameCount;   // whole frames present in the file
};

// Parses RIFF/WAVE PCM (format 1, or WAVE_FORMAT_EXTENSIBLE carrying PCM). Chunks may come in
// any order; a data chunk whose stated size runs past the end of the buffer is cut to what is
// there (whole frames). Returns null on success, else a fixed text naming the fault.
// Reads nothing outside data[0 .. size).
const char* ParseWave(const uint8_t* data, size_t size, WaveInfo* info);

// The number of frames the samples take at outRate (a resampler may give a frame or so more
// or less).
size_t ConvertedFrameCount(const WaveInfo& wave, int outRate);
