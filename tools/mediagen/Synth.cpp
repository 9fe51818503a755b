// SPDX-License-Identifier: MIT
#include "tools/mediagen/Synth.h"

#include <algorithm>
#include <cmath>

// Builds sound cues by adding voices into a float buffer. MakeTrack sets the length as silence,
// AddNote and AddNoise mix their parts into it and cut off what runs past the end, and FinishTrack
// turns the sum into 16-bit samples. Sums may exceed 1 on the way, since only the last step scales
// them. Phases, filter memory and noise state are local to each call, so parts don't affect one
// another.
constexpr double twoPi = 6.283185307179586;
constexpr float vibratoRate = 5.5f;        // hertz
constexpr float fadeOutSeconds = 0.012f;   // so the cue never ends on a click
constexpr float noiseDecayNepers = 6.9f;   // e^-6.9 is -60 dB at the end of a burst

Track MakeTrack(float seconds)
{
    Track track;
    track.samples.assign(static_cast<size_t>(seconds * soundSampleRate), 0.0f);
    return track;
}

float NoteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

// Step k for the filter y += (x - y) * k. A cutoff of 1000 Hz gives about 0.25. For a positive
// cutoff k doesn't exceed 1, so the filter can't overshoot even when a bright note asks for a
// cutoff above the sample rate.
static float OnePoleFactor(float cutoff)
{
    return 1.0f - std::exp(static_cast<float>(-twoPi * cutoff / soundSampleRate));
}

// Correction of a naive step at phase 0 for a waveform sampled with phase step dt (PolyBLEP),
// which keeps saw and square waves from aliasing into harsh tones at 22 kHz.
static double PolyBlep(double phase, double dt)
{
    // Just after the wrap the correction runs from -1 to 0, and just before it from 0 to 1.
    // Subtracted from a saw, it bends both sides of the jump towards 0.
    if (phase < dt) {
        double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects phase from 0 up to but not including 1. The triangle needs no correction because it has
// no jump.
static double Oscillator(Waveform wave, double phase, double dt)
{
    switch (wave) {
        case waveSine: return std::sin(twoPi * phase);
        case waveTriangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case waveSaw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case waveSquare: {
            // The square also falls at phase 0.5; shifting by half a cycle puts that step at 0 for
            // PolyBlep, subtracted because it goes down.
            double half = phase + 0.5 - std::floor(phase + 0.5);
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(half, dt);
        }
    }
    return 0.0;
}

// Level from 0 to 1. The release is squared, so halfway through it the level is 0.25. An attack of
// 0 never divides, as t is not below 0.
static float Envelope(const Note& note, float t)
{
    if (t < note.attack) return t / note.attack;
    if (t < note.length) return 1.0f;
    float r = (t - note.length) / std::max(note.release, 1e-4f);
    return r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r);
}

void AddNote(Track& track, const Note& note)
{
    size_t first = static_cast<size_t>(note.start * soundSampleRate);
    size_t count = static_cast<size_t>((note.length + note.release) * soundSampleRate);
    double phases[2] = {0.0, 0.0};
    // 1200 cents make an octave, so a detune of 12 gives a ratio of about 1.007.
    double spread = std::pow(2.0, note.detune / 1200.0);
    float poles[2] = {0.0f, 0.0f};
    for (size_t i = 0; i < count && first + i < track.samples.size(); ++i) {
        float t = static_cast<float>(i) / soundSampleRate;
        float glide = std::min(t / std::max(note.length, 1e-4f), 1.0f);
        // Glides by ratio, so equal times cover equal intervals: 100 to 400 Hz passes 200 Hz
        // halfway. Both frequencies must be above zero.
        double f = note.frequency * std::pow(note.endFrequency / note.frequency, glide);
        f *= 1.0 + note.vibrato * std::sin(twoPi * vibratoRate * t);
        double value = 0.0;
        int voices = note.detune != 0.0f ? 2 : 1;
        for (int v = 0; v < voices; ++v) {
            double dt = f * (v ? spread : 1.0) / soundSampleRate;
            value += Oscillator(note.wave, phases[v], dt) / voices;
            // Phase is accumulated rather than computed from t, so glides and vibrato change the
            // pitch without a jump in the wave.
            phases[v] += dt;
            phases[v] -= std::floor(phases[v]);
        }
        if (note.brightness >
            0.0f) {   // two-pole low-pass that follows the pitch, 12 dB per octave
            float k = OnePoleFactor(static_cast<float>(f) * note.brightness);
            poles[0] += (static_cast<float>(value) - poles[0]) * k;
            poles[1] += (poles[0] - poles[1]) * k;
            value = poles[1];
        }
        track.samples[first + i] += static_cast<float>(value) * note.amplitude * Envelope(note, t);
    }
}

// The game's own noise source: a 32-bit xorshift, so every run makes the same samples.
static float NextNoise(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

void AddNoise(Track& track, const NoiseBurst& burst, uint32_t seed)
{
    size_t first = static_cast<size_t>(burst.start * soundSampleRate);
    size_t count = static_cast<size_t>(burst.length * soundSampleRate);
    // A xorshift state of 0 would stay 0 for ever, so seed 0 is replaced.
    uint32_t state = seed ? seed : 1;
    float low = 0.0f, smooth = 0.0f;
    for (size_t i = 0; i < count && first + i < track.samples.size(); ++i) {
        float t = static_cast<float>(i) / soundSampleRate;
        float along = t / burst.length;
        float cutoff = burst.highCut * std::pow(burst.endHighCut / burst.highCut, along);
        smooth += (NextNoise(state) - smooth) * OnePoleFactor(cutoff);
        float value = smooth;
        if (burst.lowCut > 0.0f) {   // minus its own low-passed part: a high-pass
            // low follows the already smoothed noise, so this must come after the high cut.
            low += (smooth - low) * OnePoleFactor(burst.lowCut);
            value = smooth - low;
        }
        float decay = (t - burst.attack) / std::max(burst.length - burst.attack, 1e-4f);
        float level = t < burst.attack ? t / burst.attack : std::exp(-noiseDecayNepers * decay);
        track.samples[first + i] += value * burst.amplitude * level;
    }
}

std::vector<int16_t> FinishTrack(const Track& track, float peak)
{
    // Keeps a silent track from dividing by zero. One gain for the whole cue also means that note
    // amplitudes matter only relative to each other.
    float loudest = 1e-6f;
    for (float s : track.samples) loudest = std::max(loudest, std::abs(s));
    float gain = peak / loudest;
    size_t count = track.samples.size();
    size_t fade = static_cast<size_t>(fadeOutSeconds * soundSampleRate);
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        // The last 264 samples fade, the final one to exactly 0. Adding fade to i avoids the
        // unsigned wrap that count - fade would give on a shorter track.
        float level = i + fade >= count ? static_cast<float>(count - 1 - i) / fade : 1.0f;
        float value = std::clamp(track.samples[i] * gain * level, -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lround(value * 32767.0f));
    }
    return out;
}
