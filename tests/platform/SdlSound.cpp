// SPDX-License-Identifier: MIT
// PlayWave on SDL's dummy audio driver: asynchronous, synchronous, loop, replace, stop, the
// default sound for a missing file, a stalled device and no device at all. The mixer's state
// says what plays; where a synchronous wait's length is the behaviour, the wait runs on a clock
// the test drives, so no result depends on how fast the machine is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/PlayerSettings.h"
#include "platform/sdl/Sound.h"

namespace {

constexpr int shortMilliseconds = 200;
constexpr int longMilliseconds = 3000;

void WriteWave(const char* path, int milliseconds, int rate, int channels, int bits)
{
    int frames = rate * milliseconds / 1000;
    int bytesPerFrame = channels * bits / 8;
    std::vector<uint8_t> data(static_cast<size_t>(frames) * bytesPerFrame, bits == 8 ? 160 : 0x10);
    auto put16 = [](std::vector<uint8_t>& b, uint32_t v) {
        b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::vector<uint8_t>& b, uint32_t v) {
        put16(b, v & 0xFFFF), put16(b, v >> 16);
    };
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    put32(file, static_cast<uint32_t>(36 + data.size()));
    for (char c : std::string("WAVEfmt ")) file.push_back(static_cast<uint8_t>(c));
    put32(file, 16), put16(file, 1), put16(file, channels), put32(file, rate);
    put32(file, rate * bytesPerFrame), put16(file, bytesPerFrame), put16(file, bits);
    for (char c : std::string("data")) file.push_back(static_cast<uint8_t>(c));
    put32(file, static_cast<uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
}

// The device's own thread plays in real time, so some tests wait for it to get somewhere. The
// bound only ends a wait for something that never comes: it is far beyond what a busy machine
// takes, and a passing test never reaches it.
constexpr int deviceWaitBoundMilliseconds = 60000;

// Polls the mixer until done(status) or the bound passes. Returns the last status.
template <typename Done>
SoundStatus WaitFor(Done done)
{
    Uint64 end = SDL_GetTicks64() + deviceWaitBoundMilliseconds;
    SoundStatus status = CurrentSoundStatus();
    while (!done(status) && SDL_GetTicks64() < end) {
        SDL_Delay(5);
        status = CurrentSoundStatus();
    }
    return status;
}

// A clock the synchronous wait reads: it moves only when the wait sleeps, by the sleep's length.
// At quitAt it queues a quit request, as a signal arriving during the wait would.
uint64_t drivenMilliseconds = 0;
uint64_t drivenQuitAt = 0;   // 0: never
uint64_t DrivenMilliseconds() { return drivenMilliseconds; }
void DrivenSleep(uint32_t milliseconds)
{
    drivenMilliseconds += milliseconds;
    if (drivenQuitAt != 0 && drivenMilliseconds >= drivenQuitAt) {
        drivenQuitAt = 0;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}
void DriveTheWaitClock()
{
    drivenMilliseconds = 0;
    drivenQuitAt = 0;
    SetSoundWaitClock({DrivenMilliseconds, DrivenSleep});
}

// Opens the device with nothing playing and holds it: what a test reads right after starting a
// sound then cannot have moved on, however long the machine keeps the test from running.
void HoldTheDevice()
{
    PlayWave(nullptr, soundAsync);
    PauseSoundDevice(1);
}

class Sound : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        StopSoundSystem();
        previous = std::filesystem::current_path();
        directory = std::filesystem::temp_directory_path() /
                    ("velmora-sound-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory / "WAVE");
        std::filesystem::current_path(directory);
        WriteWave("WAVE/SHORT.WAV", shortMilliseconds, 22050, 1, 16);
        WriteWave("WAVE/LONG.WAV", longMilliseconds, 11025, 2, 8);
    }
    void TearDown() override
    {
        SetSoundWaitClock({});
        StopSoundSystem();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path previous, directory;
};

TEST_F(Sound, AsynchronousReturnsWhileTheSoundStillPlays)
{
    HoldTheDevice();
    ASSERT_EQ(PlayWave("WAVE\\LONG.WAV", soundAsync | soundNoWait), 1);
    SoundStatus status = CurrentSoundStatus();
    ASSERT_EQ(status.deviceOpen, 1);
    EXPECT_EQ(status.playing, 1);
    EXPECT_EQ(status.isDefault, 0);
    EXPECT_EQ(status.frameCount, int64_t{soundMixRate} * longMilliseconds / 1000);
    PauseSoundDevice(0);
    status = WaitFor([](const SoundStatus& s) { return s.position > 0; });
    EXPECT_GT(status.position, 0);   // the device consumes it
}

// The call returns with the sound played to its last frame: it waited, and did not cut it off.
TEST_F(Sound, SynchronousReturnsWhenTheSoundHasEnded)
{
    ASSERT_EQ(PlayWave("WAVE\\SHORT.WAV", soundSync), 1);
    SoundStatus status = CurrentSoundStatus();
    EXPECT_EQ(status.playing, 0);
    EXPECT_GT(status.frameCount, 0);
    EXPECT_EQ(status.position, status.frameCount);
}

TEST_F(Sound, LoopRepeatsUntilStopped)
{
    ASSERT_EQ(PlayWave("WAVE\\SHORT.WAV", soundAsync | soundLoop | soundNoWait), 1);
    SoundStatus status = WaitFor([](const SoundStatus& s) { return s.loopsCompleted >= 2; });
    EXPECT_GE(status.loopsCompleted, 2);
    EXPECT_EQ(status.playing, 1);
    EXPECT_EQ(status.looping, 1);
    EXPECT_EQ(PlayWave(nullptr, soundAsync), 1);
    EXPECT_EQ(CurrentSoundStatus().playing, 0);
}

TEST_F(Sound, LoopWithoutAsyncDoesNotWaitForAnEndItNeverHas)
{
    ASSERT_EQ(PlayWave("WAVE\\SHORT.WAV", soundLoop), 1);
    EXPECT_EQ(CurrentSoundStatus().looping, 1);
}

TEST_F(Sound, NewSoundReplacesTheOneThatPlays)
{
    HoldTheDevice();
    PlayWave("WAVE\\LONG.WAV", soundAsync);
    ASSERT_EQ(PlayWave("WAVE\\SHORT.WAV", soundAsync | soundNoWait), 1);
    SoundStatus status = CurrentSoundStatus();
    EXPECT_EQ(status.playing, 1);
    EXPECT_EQ(status.frameCount, int64_t{soundMixRate} * shortMilliseconds / 1000);
    EXPECT_LT(status.position, status.frameCount);
    PauseSoundDevice(0);
}

TEST_F(Sound, StopWithNothingPlayingIsHarmless)
{
    EXPECT_EQ(PlayWave(nullptr, soundAsync), 1);
    EXPECT_EQ(CurrentSoundStatus().playing, 0);
}

TEST_F(Sound, MissingOrBrokenFilePlaysTheDefaultSound)
{
    HoldTheDevice();
    ASSERT_EQ(PlayWave("WAVE\\NOSUCH.WAV", soundAsync), 1);
    SoundStatus status = CurrentSoundStatus();
    EXPECT_EQ(status.playing, 1);
    EXPECT_EQ(status.isDefault, 1);
    EXPECT_GT(status.frameCount, 0);
    PauseSoundDevice(0);

    ASSERT_EQ(PlayWave("WAVE\\NOSUCH.WAV", soundSync), 1);   // the default ends as well
    EXPECT_EQ(CurrentSoundStatus().playing, 0);

    std::FILE* f = std::fopen("WAVE/BROKEN.WAV", "wb");
    std::fputs("RIFF....WAVEjunk", f);
    std::fclose(f);
    testing::internal::CaptureStderr();
    PlayWave("WAVE\\BROKEN.WAV", soundAsync | soundLoop);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("WAVE\\BROKEN.WAV"), std::string::npos) << message;
    status = CurrentSoundStatus();
    EXPECT_EQ(status.isDefault, 1);
    EXPECT_EQ(status.looping, 0);   // a beep is not repeated
}

TEST_F(Sound, SoundsAreReadOnceAndKeptByName)
{
    PlayWave("WAVE\\SHORT.WAV", soundAsync);
    std::filesystem::remove("WAVE/SHORT.WAV");
    PlayWave("WAVE\\SHORT.WAV", soundAsync);
    EXPECT_EQ(CurrentSoundStatus().isDefault, 0);
}

TEST_F(Sound, ManyDifferentSoundsBeyondTheCacheStillPlay)
{
    for (int i = 0; i < 24; ++i) {
        std::string path = "WAVE/S" + std::to_string(i) + ".WAV";
        WriteWave(path.c_str(), 20, 8000, 1, 8);
        std::string name = "WAVE\\S" + std::to_string(i) + ".WAV";
        ASSERT_EQ(PlayWave(name.c_str(), soundAsync), 1);
        EXPECT_EQ(CurrentSoundStatus().isDefault, 0) << name;
    }
    PlayWave("WAVE\\S23.WAV", soundSync);
    PlayWave("WAVE\\S3.WAV", soundSync);
    EXPECT_EQ(CurrentSoundStatus().playing, 0);
}

// A device that stops taking samples must not hold a synchronous cue for ever: the wait ends
// the sound's length and a second's margin later (on the driven clock) and the sound is stopped.
TEST_F(Sound, StalledDeviceEndsTheSynchronousWait)
{
    HoldTheDevice();
    PlayWave("WAVE\\SHORT.WAV", soundAsync);
    SDL_Delay(100);
    ASSERT_EQ(CurrentSoundStatus().position, 0);   // the device really takes nothing
    DriveTheWaitClock();
    ASSERT_EQ(PlayWave("WAVE\\SHORT.WAV", soundSync), 1);
    EXPECT_GE(drivenMilliseconds, shortMilliseconds + 1000u);
    EXPECT_LT(drivenMilliseconds, shortMilliseconds + 1100u);
    EXPECT_EQ(CurrentSoundStatus().playing, 0);
    PauseSoundDevice(0);
}

// Sounds in other formats than the mixer's (here 8-bit stereo at 11025 Hz, 8-bit centre 128
// held at 160, and 16-bit mono at 22050 Hz held at 0x1010) reach the device converted: the
// level of a held sample is kept, an 8-bit sample scaled to 16 bits.
TEST_F(Sound, OtherFormatsReachTheDeviceConverted)
{
    struct FormatCase {
        const char* name;
        int32_t level;
    };
    const FormatCase cases[] = {{"WAVE\\LONG.WAV", (160 - 128) * 256}, {"WAVE\\SHORT.WAV", 0x1010}};
    for (const FormatCase& c : cases) {
        ASSERT_EQ(PlayWave(c.name, soundAsync | soundLoop), 1);
        // A block well inside the sound, away from its start.
        SoundStatus status = WaitFor(
            [](const SoundStatus& s) { return s.position > soundMixRate / 10; });
        EXPECT_NEAR(status.lastBlockPeak, c.level, c.level / 50) << c.name;
    }
    PlayWave(nullptr, soundAsync);
}

// The volume is a gain on what reaches the device: full volume passes the samples unchanged
// (the test sound is in the mixer's own format, a constant 0x1010), half halves them, 0 and
// mute are silence while the sound goes on playing.
TEST_F(Sound, VolumeAndMuteScaleWhatReachesTheDevice)
{
    WriteWave("WAVE/MIX.WAV", shortMilliseconds, soundMixRate, soundMixChannels, 16);
    struct VolumeCase {
        int volume, mute;
        int32_t peak;
    };
    const VolumeCase cases[] = {
        {100, 0, 0x1010}, {50, 0, 0x1010 / 2}, {0, 0, 0}, {100, 1, 0}, {100, 0, 0x1010}};
    ASSERT_EQ(PlayWave("WAVE\\MIX.WAV", soundAsync | soundLoop), 1);
    for (const VolumeCase& c : cases) {
        PlayerSettings settings = DefaultPlayerSettings();
        settings.volume = c.volume;
        settings.mute = c.mute;
        ApplyPlayerSettings(settings);
        int32_t loops = CurrentSoundStatus().loopsCompleted;
        // Two wraps round the loop later, every block the device took was mixed at this volume.
        SoundStatus status = WaitFor(
            [&](const SoundStatus& s) { return s.loopsCompleted >= loops + 2; });
        EXPECT_EQ(status.lastBlockPeak, c.peak) << "volume " << c.volume << ", mute " << c.mute;
        EXPECT_EQ(status.playing, 1);
    }
    ApplyPlayerSettings(DefaultPlayerSettings());
}

// However long the file, a synchronous sound holds the game at most five seconds; then it is
// stopped. The device is held, so that only the wait's clock can end it.
TEST_F(Sound, SynchronousWaitEndsAfterFiveSecondsWhateverTheLength)
{
    WriteWave("WAVE/HOUR.WAV", 12000, 8000, 1, 8);   // twelve seconds stand for any length
    HoldTheDevice();
    DriveTheWaitClock();
    ASSERT_EQ(PlayWave("WAVE\\HOUR.WAV", soundSync), 1);
    EXPECT_GE(drivenMilliseconds, 5000u);
    EXPECT_LT(drivenMilliseconds, 5100u);   // within a look or two at the mixer
    EXPECT_EQ(CurrentSoundStatus().playing, 0);
    PauseSoundDevice(0);
}

// A quit request (SIGINT and SIGTERM arrive as SDL_QUIT) ends the wait at once and stays queued
// for the main loop.
TEST_F(Sound, QuitRequestEndsTheSynchronousWait)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_FlushEvent(SDL_QUIT);
    DriveTheWaitClock();
    drivenQuitAt = 300;
    ASSERT_EQ(PlayWave("WAVE\\LONG.WAV", soundSync), 1);
    EXPECT_GE(drivenMilliseconds, 300u);
    EXPECT_LT(drivenMilliseconds, 400u);   // not the sound's 3 s: the request ended the wait
    EXPECT_EQ(CurrentSoundStatus().playing, 0);
    SDL_PumpEvents();
    EXPECT_EQ(SDL_HasEvent(SDL_QUIT), SDL_TRUE);
    SDL_FlushEvent(SDL_QUIT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(Sound, NoDeviceMeansSilenceAndAnAtOnceReturn)
{
    StopSoundSystem();
    ::setenv("SDL_AUDIODRIVER", "velmora-no-such-driver", 1);
    testing::internal::CaptureStderr();
    DriveTheWaitClock();
    EXPECT_EQ(PlayWave("WAVE\\LONG.WAV", soundSync), 0);
    EXPECT_EQ(PlayWave(nullptr, soundAsync), 0);
    EXPECT_EQ(PlayWave("WAVE\\LONG.WAV", soundSync), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(drivenMilliseconds, 0u);   // did not wait for the sound
    EXPECT_EQ(CurrentSoundStatus().deviceOpen, 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}   // namespace
