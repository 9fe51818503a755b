// SPDX-License-Identifier: MIT
// A small deterministic synthesiser for the game's sound cues: notes of a few waveforms with
// envelopes and glides, filtered noise, and the final conversion to 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

constexpr int soundSampleRate = 22050;   // samples per second of every cue

// A cue being built: samples from -1 to 1 (louder parts are scaled down at the end).
struct Track {
    std::vector<float> samples;
};

enum Waveform { waveSine, waveTriangle, waveSaw, waveSquare };

struct Note {
    float start;          // seconds from the start of the cue
    float length;         // seconds until the release begins
    float frequency;      // hertz at the start
    float endFrequency;   // hertz at the end of length (a glide); equal to frequency for none
    Waveform wave;
    float amplitude;
    float attack;       // seconds to full level
    float release;      // seconds from full level to silence after length
    float vibrato;      // depth as a fraction of the frequency, at 5.5 Hz
    float brightness;   // low-pass cut-off as a multiple of the frequency; 0 for none
    float detune;       // a second voice this many cents above; 0 for one voice
};

struct NoiseBurst {
    float start;
    float length;   // seconds of exponential decay to about -60 dB
    float amplitude;
    float attack;
    float lowCut;       // hertz below which the noise is removed (0 for none)
    float highCut;      // hertz at the start above which it is removed
    float endHighCut;   // the same at the end (a sweep)
};

Track MakeTrack(float seconds);
void AddNote(Track& track, const Note& note);
void AddNoise(Track& track, const NoiseBurst& burst, uint32_t seed);
// Frequency of a note by MIDI number (69 = A4 = 440 Hz).
float NoteFrequency(int midiNote);
// Scales the track to the given peak, fades its last milliseconds and converts to 16 bits.
std::vector<int16_t> FinishTrack(const Track& track, float peak);
