// SPDX-License-Identifier: MIT
// PlayWave on SDL audio: one sound at a time. A sound is kept as its file has it; the audio
// callback hands it to SDL's converter (SDL_AudioStream) a piece at a time as it plays, so
// loading a sound costs no more than reading the file (the start-up sound plays while the
// content loads), and SDL_MixAudioFormat applies the volume on the way to the device.
//
// Behaviour:
// - A new sound replaces the one playing. soundNoWait therefore never waits: a busy output is
//   simply taken over.
// - Without soundAsync the call returns when the sound has ended, at the latest after the
//   sound's length plus a margin and never after more than five seconds, whatever the file's
//   length, so neither a stalled device nor a long file can hold the game; a quit request (a
//   signal or the end of the session, which SDL queues as SDL_QUIT) ends the wait at once and
//   the sound with it. soundLoop repeats until the next call; a loop never waits, with or
//   without soundAsync (it has no end).
// - A null name stops the sound. A missing or unreadable file plays a short built-in beep
//   instead (once, also when a loop was asked for); an unreadable one is reported on stderr.
// - No audio device: one line on stderr at the first call, then every call returns 0 at once.
// - Sounds are cached by name, so a cue heard again is not read again.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "platform/Wave.h"
#include "platform/sdl/SdlState.h"
#include "platform/sdl/Sound.h"

namespace {

constexpr int mixBufferFrames = 1024;   // frames per audio callback
constexpr size_t feedFrames = 1024;     // source frames handed to the converter at a time
constexpr size_t mixFrameBytes = soundMixChannels * sizeof(int16_t);
constexpr int syncMarginMs = 1000;       // how much longer than the sound a wait may take
constexpr Uint64 maxSyncWaitMs = 5000;   // the longest a synchronous sound holds the game
constexpr int syncPollMs = 5;

uint64_t SdlMilliseconds() { return SDL_GetTicks64(); }
void SdlSleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }
constexpr SoundWaitClock sdlWaitClock = {SdlMilliseconds, SdlSleep};

// The clock a synchronous sound waits by (SetSoundWaitClock).
SoundWaitClock waitClock = sdlWaitClock;
constexpr int beepFrequency = 880;   // Hz
constexpr int beepMilliseconds = 150;
constexpr double beepAmplitude = 6000.0;   // of 32767
constexpr int beepFadeFrames = 441;        // 10 ms in and out, so the beep does not click
constexpr int beepFrames = soundMixRate * beepMilliseconds / 1000;
constexpr double twoPi = 6.283185307179586;

constexpr int maxSoundNameLength = 64;   // cached names, terminator included

// A loaded sound: its file's bytes and where its samples stand in them.
struct CachedSound {
    char name[maxSoundNameLength];   // the game's file name; empty in an unused slot
    uint8_t* file;       // the whole file, std::malloc'd, kept for the run; null for the beep
    WaveInfo wave;       // samples point into file
    size_t frameCount;   // length at soundMixRate
    int32_t isDefault;   // 1: the file was missing or unreadable; the beep plays
};
constexpr int maxCachedSounds = 16;
constexpr size_t maxCachedNameLength = maxSoundNameLength - 1;

// Sounds loaded so far, by name: soundCache[0 .. soundCacheCount). A sound that does not fit
// (table full, name too long) goes to overflowSound, whose samples are freed when the next
// such sound loads; the mixer is stopped first, so it never plays freed memory.
CachedSound soundCache[maxCachedSounds];
int soundCacheCount = 0;
CachedSound overflowSound;

// The default sound, synthesised when the device opens, in the mixer's own format.
int16_t beepSamples[beepFrames * soundMixChannels];
const WaveInfo beepWave = {soundMixChannels, 16, soundMixRate,
                           reinterpret_cast<const uint8_t*>(beepSamples), beepFrames};

// What the audio callback plays. Written by the game's thread and read by the callback, always
// under SDL_LockAudioDevice.
struct Mixer {
    const WaveInfo* wave;   // null: silence
    size_t frameCount;      // the length at soundMixRate: estimated, exact once played out
    size_t position;        // frames played of this pass through the sound
    size_t fed;             // source frames handed to the converter
    int32_t flushed;        // 1 once the converter was told the sound ends
    int32_t loop;
    int32_t isDefault;
    int32_t loopsCompleted;
};
Mixer mixer;

// The gain of the output, 0 (silence) to SDL_MIX_MAXVOLUME (the samples as they are), and the
// largest sample magnitude of the last block handed to the device. Under the audio lock.
int32_t outputGain = SDL_MIX_MAXVOLUME;
int32_t lastBlockPeak = 0;

// The samples of one piece of a sound, before the gain: the converter's output.
int16_t mixPiece[mixBufferFrames * soundMixChannels];

// The converter from the playing sound's format to the mixer's. It is made again only when a
// sound of another format starts, so cues heard again allocate nothing. Under the audio lock.
SDL_AudioStream* converter = nullptr;
WaveInfo converterFormat;   // channels, bitsPerSample and sampleRate count

// The device: opened once, at the first PlayWave (tried stays 1 when that failed).
SDL_AudioDeviceID deviceId = 0;
int32_t deviceTried = 0;

int32_t PeakOf(const int16_t* samples, size_t count)
{
    int32_t peak = 0;
    for (size_t i = 0; i < count; ++i) {
        int32_t magnitude = samples[i] < 0 ? -int32_t{samples[i]} : samples[i];
        if (magnitude > peak) peak = magnitude;
    }
    return peak;
}

// Hands the converter the next piece of the sound, or its end. Returns false once all of it,
// the end included, was handed over.
bool FeedConverter()
{
    const WaveInfo& wave = *mixer.wave;
    if (mixer.fed < wave.frameCount) {
        size_t frames = wave.frameCount - mixer.fed;
        if (frames > feedFrames) frames = feedFrames;
        size_t frameBytes = static_cast<size_t>(wave.channels) * (wave.bitsPerSample / 8);
        SDL_AudioStreamPut(converter, wave.samples + mixer.fed * frameBytes,
                           static_cast<int>(frames * frameBytes));
        mixer.fed += frames;
        return true;
    }
    if (mixer.flushed) return false;
    SDL_AudioStreamFlush(converter);
    mixer.flushed = 1;
    return true;
}

// The sound has played out: from its start again when it loops, else silence.
void EndOfSound()
{
    if (mixer.loop && mixer.position > 0) {
        SDL_AudioStreamClear(converter);
        mixer.fed = 0;
        mixer.flushed = 0;
        mixer.position = 0;
        ++mixer.loopsCompleted;
    } else {
        mixer.frameCount = mixer.position;
        mixer.wave = nullptr;
    }
}

// The audio callback: the next frames of the sound playing, from the converter, mixed onto
// silence at the output's gain.
void MixAudio(void*, Uint8* stream, int length)
{
    std::memset(stream, 0, static_cast<size_t>(length));
    Uint8* out = stream;
    size_t framesWanted = static_cast<size_t>(length) / mixFrameBytes;
    while (framesWanted > 0 && mixer.wave != nullptr) {
        size_t frames = framesWanted < mixBufferFrames ? framesWanted : mixBufferFrames;
        int bytes = SDL_AudioStreamGet(converter, mixPiece,
                                       static_cast<int>(frames * mixFrameBytes));
        if (bytes < 0) {
            mixer.wave = nullptr;
        } else if (bytes == 0) {
            if (!FeedConverter()) EndOfSound();
        } else {
            SDL_MixAudioFormat(out, reinterpret_cast<const Uint8*>(mixPiece), AUDIO_S16SYS,
                               static_cast<Uint32>(bytes), outputGain);
            out += bytes;
            framesWanted -= static_cast<size_t>(bytes) / mixFrameBytes;
            mixer.position += static_cast<size_t>(bytes) / mixFrameBytes;
        }
    }
    lastBlockPeak = PeakOf(reinterpret_cast<const int16_t*>(stream),
                           static_cast<size_t>(length) / sizeof(int16_t));
}

void SynthesiseBeep()
{
    for (int i = 0; i < beepFrames; ++i) {
        double fade = 1.0;
        if (i < beepFadeFrames) fade = static_cast<double>(i) / beepFadeFrames;
        if (beepFrames - i < beepFadeFrames)
            fade = static_cast<double>(beepFrames - i) / beepFadeFrames;
        double value = beepAmplitude * fade * std::sin(twoPi * beepFrequency * i / soundMixRate);
        for (int channel = 0; channel < soundMixChannels; ++channel) {
            beepSamples[i * soundMixChannels + channel] = static_cast<int16_t>(value);
        }
    }
}

bool OpenSoundDevice()
{
    if (deviceTried) return deviceId != 0;
    deviceTried = 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio (%s); playing silence\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = soundMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = soundMixChannels;
    wanted.samples = mixBufferFrames;
    wanted.callback = MixAudio;
    SDL_AudioSpec obtained{};
    deviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);   // SDL converts for us
    if (deviceId == 0) {
        std::fprintf(stderr, "sound: no audio device (%s); playing silence\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SynthesiseBeep();
    SDL_PauseAudioDevice(deviceId, 0);
    return true;
}

bool SameFormat(const WaveInfo& a, const WaveInfo& b)
{
    return a.channels == b.channels && a.bitsPerSample == b.bitsPerSample &&
           a.sampleRate == b.sampleRate;
}

// An empty converter from the format of wave to the mixer's. Under the audio lock. Returns
// false when SDL cannot make one.
bool PrepareConverter(const WaveInfo& wave)
{
    if (converter != nullptr && SameFormat(converterFormat, wave)) {
        SDL_AudioStreamClear(converter);
        return true;
    }
    if (converter != nullptr) SDL_FreeAudioStream(converter);
    SDL_AudioFormat format = wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    converter = SDL_NewAudioStream(format, static_cast<Uint8>(wave.channels), wave.sampleRate,
                                   AUDIO_S16SYS, soundMixChannels, soundMixRate);
    converterFormat = wave;
    if (converter == nullptr)
        std::fprintf(stderr, "sound: cannot convert a sound (%s)\n", SDL_GetError());
    return converter != nullptr;
}

// The next sound starts from its beginning (or silence, for a null wave).
void SetMixer(const Mixer& next)
{
    SDL_LockAudioDevice(deviceId);
    mixer = next;
    if (mixer.wave != nullptr && !PrepareConverter(*mixer.wave)) mixer.wave = nullptr;
    SDL_UnlockAudioDevice(deviceId);
}

bool MixerBusy()
{
    SDL_LockAudioDevice(deviceId);
    bool busy = mixer.wave != nullptr;
    SDL_UnlockAudioDevice(deviceId);
    return busy;
}

// Makes a whole WAV file the sound; on success the sound keeps data. Returns null, or the fault.
const char* TakeSoundFile(uint8_t* data, size_t size, CachedSound* sound)
{
    WaveInfo wave{};
    const char* fault = ParseWave(data, size, &wave);
    if (fault != nullptr) return fault;
    size_t frames = ConvertedFrameCount(wave, soundMixRate);
    if (frames * soundMixChannels * sizeof(int16_t) > maxConvertedWaveBytes)
        return "sound too long";
    sound->file = data;
    sound->wave = wave;
    sound->frameCount = frames;
    sound->isDefault = 0;
    return nullptr;
}

// Loads the file into sound (replacing what it held). A missing file quietly gives the
// default; an unreadable one too, with a line on stderr.
void LoadSound(const char* fileName, CachedSound* sound)
{
    std::free(sound->file);
    *sound = CachedSound{};
    std::strncpy(sound->name, fileName, maxCachedNameLength);
    sound->isDefault = 1;
    uint8_t* data = nullptr;
    size_t size = 0;
    const char* fault = nullptr;
    switch (ReadGameFile(fileName, maxWaveFileBytes, &data, &size)) {
        case readFileOk: fault = TakeSoundFile(data, size, sound); break;
        case readFileTooLarge: fault = "file over 32 MB"; break;
        case readFileFailed: fault = "cannot read file"; break;
        case readFileNotRegular: fault = "not a regular file"; break;
        case readFileDenied: fault = "permission denied"; break;
        case readFileNotFound: break;
    }
    if (fault != nullptr)
        std::fprintf(stderr, "%s: %s; playing the default sound\n", fileName, fault);
    if (sound->file != data) std::free(data);
}

const CachedSound* FindSound(const char* fileName)
{
    for (int i = 0; i < soundCacheCount; ++i) {
        if (std::strcmp(soundCache[i].name, fileName) == 0) return &soundCache[i];
    }
    bool fits = std::strlen(fileName) <= maxCachedNameLength;
    if (fits && overflowSound.name[0] != '\0' && std::strcmp(overflowSound.name, fileName) == 0)
        return &overflowSound;
    if (fits && soundCacheCount < maxCachedSounds) {
        LoadSound(fileName, &soundCache[soundCacheCount]);
        return &soundCache[soundCacheCount++];
    }
    SetMixer(Mixer{});
    LoadSound(fileName, &overflowSound);
    if (!fits) overflowSound.name[0] = '\0';
    return &overflowSound;
}

// True when a quit signal came, or a quit request waits in SDL's queue; it stays there for
// the main loop to see.
bool QuitPending()
{
    if (QuitSignal() != 0) return true;
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

// Blocks until the mixer is idle, or until the sound's length plus a margin has passed, or
// five seconds, or a quit request comes; in the last three cases the sound is stopped.
void WaitForEnd(size_t frameCount)
{
    Uint64 wait = frameCount * 1000 / soundMixRate + syncMarginMs;
    if (wait > maxSyncWaitMs) wait = maxSyncWaitMs;
    Uint64 deadline = waitClock.milliseconds() + wait;
    while (MixerBusy()) {
        if (waitClock.milliseconds() >= deadline || QuitPending()) {
            SetMixer(Mixer{});
            return;
        }
        waitClock.sleep(syncPollMs);
    }
}

}   // namespace

int PlayWave(const char* fileName, uint32_t flags)
{
    NoteSoundCall(mainLoop.pass, fileName, flags);
    if (!OpenSoundDevice()) return 0;
    if (fileName == nullptr) {
        SetMixer(Mixer{});
        return 1;
    }
    const CachedSound* sound = FindSound(fileName);
    Mixer next{};
    next.isDefault = sound->isDefault;
    next.wave = sound->isDefault ? &beepWave : &sound->wave;
    next.frameCount = sound->isDefault ? beepFrames : sound->frameCount;
    next.loop = (flags & soundLoop) != 0 && !sound->isDefault;
    if (next.frameCount == 0) next.wave = nullptr;
    SetMixer(next);
    bool waits = (flags & soundAsync) == 0 && (flags & soundLoop) == 0;
    if (waits) WaitForEnd(next.frameCount);
    return 1;
}

SoundStatus CurrentSoundStatus()
{
    SoundStatus status{};
    status.deviceOpen = deviceId != 0;
    if (deviceId == 0) return status;
    SDL_LockAudioDevice(deviceId);
    status.playing = mixer.wave != nullptr;
    status.looping = status.playing && mixer.loop;
    status.isDefault = status.playing && mixer.isDefault;
    status.position = static_cast<int64_t>(mixer.position);
    status.frameCount = static_cast<int64_t>(mixer.frameCount);
    status.loopsCompleted = mixer.loopsCompleted;
    status.lastBlockPeak = lastBlockPeak;
    SDL_UnlockAudioDevice(deviceId);
    return status;
}

void SetSoundVolume(int percent)
{
    if (percent < 0) percent = 0;
    if (percent > maxSoundVolume) percent = maxSoundVolume;
    int32_t gain = (percent * SDL_MIX_MAXVOLUME + maxSoundVolume / 2) / maxSoundVolume;
    if (deviceId != 0) SDL_LockAudioDevice(deviceId);
    outputGain = gain;
    if (deviceId != 0) SDL_UnlockAudioDevice(deviceId);
}

void PauseSoundDevice(int paused)
{
    if (deviceId != 0) SDL_PauseAudioDevice(deviceId, paused ? 1 : 0);
}

void PauseSound(int paused) { PauseSoundDevice(paused); }

void SetSoundWaitClock(SoundWaitClock clock)
{
    waitClock = clock.milliseconds != nullptr && clock.sleep != nullptr ? clock : sdlWaitClock;
}

void StopSoundSystem()
{
    if (deviceId != 0) {
        SDL_CloseAudioDevice(deviceId);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    deviceId = 0;
    deviceTried = 0;
    mixer = Mixer{};
    lastBlockPeak = 0;
    if (converter != nullptr) SDL_FreeAudioStream(converter);
    converter = nullptr;
    for (int i = 0; i < soundCacheCount; ++i) {
        std::free(soundCache[i].file);
        soundCache[i] = CachedSound{};
    }
    soundCacheCount = 0;
    std::free(overflowSound.file);
    overflowSound = CachedSound{};
}
