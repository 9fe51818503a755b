// SPDX-License-Identifier: MIT
#include "tools/mediagen/Sounds.h"

#include "tools/mediagen/Synth.h"

// MIDI note numbers used by the jingles.
constexpr int noteC3 = 48, noteG3 = 55;
constexpr int noteC4 = 60, noteE4 = 64, noteF4 = 65, noteFs4 = 66, noteG4 = 67;
constexpr int noteC5 = 72, noteE5 = 76, noteG5 = 79;
constexpr int noteC6 = 84, noteE6 = 88, noteG6 = 91, noteB6 = 95;

constexpr float cuePeak = 0.86f;     // about -1.3 dB: loud, with room for the mixer
constexpr float crashPeak = 0.72f;   // the crash repeats while scraping a wall: a little softer

// A plucked or bell-like note: quick attack, no sustain, a long release.
static Note Pluck(float start, int midi, Waveform wave, float amplitude, float ring)
{
    float f = NoteFrequency(midi);
    return {start, 0.01f, f, f, wave, amplitude, 0.004f, ring, 0.0f, 6.0f, 0.0f};
}

// A held brass-like note: saw through a low-pass, two detuned voices, gentle vibrato.
static Note Brass(float start, float length, int midi, float amplitude)
{
    float f = NoteFrequency(midi);
    return {start, length, f, f, waveSaw, amplitude, 0.03f, 0.18f, 0.006f, 5.0f, 9.0f};
}

// The hover engine: two detuned saws gliding between two pitches.
static Note Engine(float start, float length, float from, float to, float amplitude)
{
    return {start, length, from, to, waveSaw, amplitude, 0.08f, 0.25f, 0.01f, 3.0f, 14.0f};
}

// Start-up: the engine spins up under a rising whoosh, then a bright chord rings out.
static std::vector<int16_t> MakeStartup()
{
    Track t = MakeTrack(3.6f);
    AddNote(t, Engine(0.0f, 2.0f, 38.0f, 150.0f, 0.55f));
    AddNote(t, Engine(0.0f, 2.0f, 57.0f, 225.0f, 0.25f));
    AddNoise(t, {0.0f, 2.1f, 0.25f, 1.8f, 200.0f, 300.0f, 5000.0f}, 11);
    for (int midi : {noteC4, noteG4, noteC5, noteE5, noteG5})
        AddNote(t, {1.95f, 0.5f, NoteFrequency(midi), NoteFrequency(midi), waveSaw, 0.22f, 0.01f,
                    1.1f, 0.004f, 4.0f, 12.0f});
    AddNote(t, {1.95f, 0.4f, NoteFrequency(noteC3), NoteFrequency(noteC3), waveSine, 0.6f, 0.01f,
                1.2f, 0.0f, 0.0f, 0.0f});
    float at = 2.0f;
    for (int midi : {noteC6, noteE6, noteG6, noteB6, noteG6, noteE6})
        AddNote(t, Pluck(at += 0.09f, midi, waveTriangle, 0.16f, 0.5f));
    return FinishTrack(t, cuePeak);
}

// Entering the vehicle selection: a confirming two-note chime over a short engine rev.
static std::vector<int16_t> MakeSelect()
{
    Track t = MakeTrack(1.3f);
    AddNote(t, Engine(0.0f, 0.35f, 70.0f, 210.0f, 0.35f));
    AddNote(t, Engine(0.35f, 0.5f, 210.0f, 120.0f, 0.3f));
    AddNote(t, Pluck(0.0f, noteE6, waveTriangle, 0.45f, 0.35f));
    AddNote(t, Pluck(0.1f, noteB6, waveTriangle, 0.45f, 0.7f));
    return FinishTrack(t, cuePeak);
}

// Level won, another follows: a rising arpeggio that lands on a held chord.
static std::vector<int16_t> MakeNext()
{
    Track t = MakeTrack(1.4f);
    int steps[] = {noteC5, noteE5, noteG5, noteC6};
    for (int i = 0; i < 4; ++i) AddNote(t, Pluck(i * 0.11f, steps[i], waveSquare, 0.3f, 0.25f));
    for (int midi : {noteC5, noteE5, noteG5, noteC6}) AddNote(t, Brass(0.44f, 0.55f, midi, 0.2f));
    AddNote(t, Pluck(0.44f, noteG6, waveTriangle, 0.2f, 0.9f));
    return FinishTrack(t, cuePeak);
}

// An opponent was faster: the sad descending "wah, wah, wah, waaah".
static std::vector<int16_t> MakeSlow()
{
    Track t = MakeTrack(2.5f);
    int steps[] = {noteG4, noteFs4, noteF4};
    for (int i = 0; i < 3; ++i) {
        Note n = Brass(i * 0.42f, 0.28f, steps[i], 0.5f);
        n.brightness = 3.0f;
        AddNote(t, n);
    }
    Note last = Brass(1.26f, 0.9f, noteE4, 0.5f);
    last.endFrequency = NoteFrequency(noteE4) * 0.97f;
    last.vibrato = 0.025f;
    last.brightness = 3.0f;
    last.release = 0.3f;
    AddNote(t, last);
    return FinishTrack(t, cuePeak);
}

// The player's vehicle destroyed: a deep boom, a roar of debris and a dying engine.
static std::vector<int16_t> MakeDeath()
{
    Track t = MakeTrack(2.6f);
    AddNote(t, {0.0f, 0.6f, 95.0f, 28.0f, waveSine, 1.0f, 0.003f, 0.9f, 0.0f, 0.0f, 0.0f});
    AddNoise(t, {0.0f, 2.4f, 1.0f, 0.004f, 30.0f, 3500.0f, 300.0f}, 23);
    AddNoise(t, {0.05f, 0.9f, 0.35f, 0.002f, 1500.0f, 9000.0f, 4000.0f}, 37);
    AddNote(t, Engine(0.0f, 1.6f, 180.0f, 30.0f, 0.3f));
    return FinishTrack(t, cuePeak);
}

// The prize: a fanfare with a triplet pick-up and a ringing final chord.
static std::vector<int16_t> MakeWinner()
{
    Track t = MakeTrack(3.0f);
    const float beat = 0.16f;
    int line[] = {noteG4, noteG4, noteG4, noteC5, noteE5, noteG5};
    float times[] = {0, 1, 2, 3, 5, 6};
    float lengths[] = {0.8f, 0.8f, 0.8f, 1.8f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i)
        AddNote(t, Brass(times[i] * beat, lengths[i] * beat, line[i], 0.4f));
    for (int midi : {noteC4, noteC5, noteE5, noteG5, noteC6}) {
        Note chord = Brass(7 * beat, 1.1f, midi, midi == noteC4 ? 0.3f : 0.24f);
        chord.release = 0.6f;   // the final chord rings out
        AddNote(t, chord);
    }
    AddNoise(t, {7 * beat, 1.6f, 0.18f, 0.02f, 5000.0f, 11000.0f, 8000.0f}, 41);
    for (int i = 0; i < 5; ++i)
        AddNote(t, Pluck(7 * beat + 0.12f * i, i % 2 ? noteG6 : noteC6, waveTriangle, 0.12f, 0.6f));
    return FinishTrack(t, cuePeak);
}

// Farewell, short because the game waits for it: a falling chime and an engine winding down.
static std::vector<int16_t> MakeExit()
{
    Track t = MakeTrack(1.0f);
    AddNote(t, Pluck(0.0f, noteC6, waveSine, 0.45f, 0.3f));
    AddNote(t, Pluck(0.14f, noteG5, waveSine, 0.45f, 0.3f));
    AddNote(t, Pluck(0.28f, noteC5, waveSine, 0.5f, 0.6f));
    AddNote(t, Pluck(0.28f, noteG3, waveTriangle, 0.25f, 0.6f));
    AddNote(t, Engine(0.0f, 0.75f, 160.0f, 40.0f, 0.22f));
    return FinishTrack(t, cuePeak);
}

// A collision: a metallic clang on a thump, loud from the first sample because a scrape
// restarts it every frame.
static std::vector<int16_t> MakeCrash()
{
    Track t = MakeTrack(0.45f);
    AddNoise(t, {0.0f, 0.3f, 0.9f, 0.0005f, 800.0f, 8000.0f, 2000.0f}, 53);
    AddNote(t, {0.0f, 0.02f, 120.0f, 55.0f, waveSine, 0.9f, 0.0005f, 0.2f, 0.0f, 0.0f, 0.0f});
    for (float f : {523.0f, 1187.0f, 1693.0f, 2410.0f})
        AddNote(t, {0.0f, 0.005f, f, f * 0.98f, waveSine, 0.18f, 0.0005f, 0.35f, 0.0f, 0.0f, 0.0f});
    return FinishTrack(t, crashPeak);
}

const SoundCue soundCues[soundCueCount] = {
    {"WAVE/NEXT.WAV", MakeNext}, {"WAVE/SELECT.WAV", MakeSelect}, {"WAVE/STARTUP.WAV", MakeStartup},
    {"WAVE/SLOW.WAV", MakeSlow}, {"WAVE/DEATH.WAV", MakeDeath},   {"WAVE/WINNER.WAV", MakeWinner},
    {"WAVE/EXIT.WAV", MakeExit}, {"WAVE/CRASH.WAV", MakeCrash},
};
