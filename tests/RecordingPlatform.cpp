// SPDX-License-Identifier: MIT
// The recording platform: the main loop's order, scripted input, quit, close and activation,
// modes and the back buffer, and the call log the game's tests rely on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Errors.h"
#include "platform/Platform.h"
#include "platform/Script.h"
#include "platform/recording/Recording.h"

namespace {

// What the callbacks saw, in order.
std::string seen;
// Passes count from 0, so -1 matches none and no quit is asked for.
int quitAtPass = -1;

void OnDraw() { seen += "draw "; }
void OnLogic() { seen += "logic "; }
// The scan code is packed into the event's message and has to be shifted and masked out. The quit
// is asked for only from here, so a test that sets quitAtPass must also script a key-down in that
// pass.
void OnKey(const Event* event)
{
    seen += "key" + std::to_string((event->message >> scanCodeShift) & scanCodeMask) + " ";
    if (RecordedPass() == quitAtPass) RequestQuit();
}
void OnPassEnd(int32_t pass) { seen += "end" + std::to_string(pass) + " "; }
void OnActivate(int active) { seen += "activate" + std::to_string(active) + " "; }
// What OnSuspend answers: with 1 drawing stops while switched away, with suspendIgnore it goes on.
int suspendAnswer = 1;
int OnSuspend(DrawingSurface*, int reason)
{
    seen += "suspend" + std::to_string(reason) + " ";
    return suspendAnswer;
}

class Recording : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the input setting is read when the framework starts, so both
        // variables are cleared before that, or a value from the caller's shell would feed its own
        // script into the tests.
        ResetRecordingPlatform();
        ::unsetenv("VELMORA_INPUT");
        ::unsetenv("VELMORA_FRAMES");
        // These are globals and outlive a test, so each one starts by resetting them.
        seen.clear();
        quitAtPass = -1;
        suspendAnswer = 1;
        display = StartFramework("Velmora");
        RegisterDrawCallback(OnDraw);
        RegisterLogicCallback(OnLogic);
        RegisterKeyDownCallback(OnKey);
        RegisterPassEndCallback(OnPassEnd);
        RegisterActivateCallback(OnActivate);
        RegisterSuspendCallback(OnSuspend);
    }
    // A failed ASSERT returns from this helper only; the calling test carries on. With windowed at
    // 0 the mode is full screen.
    void SetMode(int bits, int windowed)
    {
        ModeRecord mode{};
        ASSERT_EQ(FindDisplayMode(&mode, 640, 480, bits), 1);
        ASSERT_EQ(SetDisplayMode(&mode, windowed, 2, 1), 1);
    }
    static void Script(const char* text)
    {
        ASSERT_GE(LoadScriptFromMemory(text, static_cast<int>(std::strlen(text)), "t"), 0);
    }
    Display* display = nullptr;
};

TEST_F(Recording, EachPassRunsEventsThenLogicThenDrawThenPassEnd)
{
    // Each line is a pass number and an action, and a key can be given by name or by scan code: 30
    // is the A key. The release of Esc in pass 1 leaves no trace in the log, since only key-downs
    // have a callback here.
    Script("0 down Esc\n0 down 30\n1 up Esc\n2 down Enter\n");
    EXPECT_EQ(RunRecordedPasses(3), 3);
    EXPECT_EQ(seen, "key1 key30 logic draw end0 logic draw end1 key28 logic draw end2 ");
    EXPECT_EQ(IsKeyDown(scanEsc), 0);
    EXPECT_EQ(IsKeyDown(scanA), 1);
    EXPECT_EQ(IsKeyDown(scanEnter), 1);
    // Codes just below and just past the valid range read as not held.
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(scanCodeCount), 0);
}

TEST_F(Recording, QuitRequestLetsTheRestOfThePassRun)
{
    // Esc asks for the quit, yet Enter in the same pass still arrives, followed by logic, draw and
    // pass end. The key of pass 2 never comes.
    Script("1 down Esc\n1 down Enter\n2 down A\n");
    quitAtPass = 1;
    SetMode(16, 0);
    RunMainLoop(display);
    EXPECT_EQ(seen, "logic draw end0 key1 key28 logic draw end1 ");
    int end = FindRecordedCall(recordedMainLoopEnd, 0);
    ASSERT_GE(end, 0);
    // The loop's end is logged with the number of passes run, here passes 0 and 1.
    EXPECT_EQ(recordedCalls[end].ints[0], 2);
    EXPECT_GT(end, FindRecordedCall(recordedRequestQuit, 0));
    EXPECT_EQ(CurrentSurface(display), nullptr);   // the window is gone
}

TEST_F(Recording, FramesSettingEndsTheLoopAfterThatManyPasses)
{
    // The pass limit is the pass order both platforms share: tested here once.
    struct Case {
        const char* frames;
        int passes;
    };
    // A limit of 0 runs no pass at all. The negative and the non-numeric setting are ignored, so
    // the quit in pass 5 ends those runs after passes 0 to 5, which makes 6.
    const Case cases[] = {{"4", 4}, {"1", 1}, {"0", 0}, {"-2", 6}, {"three", 6}};
    for (const Case& c : cases) {
        seen.clear();
        ::setenv("VELMORA_FRAMES", c.frames, 1);
        // A backstop for settings that must be ignored: a quit in pass 5.
        Script("5 down Esc\n");
        quitAtPass = 5;
        RunMainLoop(display);
        int ends = 0;
        // The word "suspend" contains "end" as well, so this count is right only because nothing
        // switches away in this test.
        for (size_t at = seen.find("end"); at != std::string::npos; at = seen.find("end", at + 1))
            ++ends;
        EXPECT_EQ(ends, c.passes) << "VELMORA_FRAMES=" << c.frames;
    }
    ::unsetenv("VELMORA_FRAMES");
}

TEST_F(Recording, ScriptNamedBySettingIsLoadedAtFrameworkStart)
{
    std::string path = testing::TempDir() + "recording-script.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("1 down Up\n", f);
    std::fclose(f);
    ::setenv("VELMORA_INPUT", path.c_str(), 1);
    // SetUp started the framework with the variable unset, so a second start is needed to read it.
    // The callbacks registered before it are still expected to run.
    StartFramework("Velmora");
    ::unsetenv("VELMORA_INPUT");
    RunRecordedPasses(2);
    EXPECT_EQ(seen, "logic draw end0 key72 logic draw end1 ");
    std::remove(path.c_str());
}

TEST_F(Recording, CloseEndsTheLoopInAWindowAndIsIgnoredFullScreen)
{
    Script("0 close\n");
    SetMode(16, 0);
    EXPECT_EQ(RunRecordedPasses(2), 2);
    EXPECT_EQ(RecordedQuitRequested(), 0);

    // The reset starts the pass numbers from 0 again, so the same script line can fire a second
    // time, now with a window.
    ResetRecordingPlatform();
    Script("0 close\n");
    SetMode(16, 1);
    // The return value is the number of passes really run: one of the two asked for.
    EXPECT_EQ(RunRecordedPasses(2), 1);
    EXPECT_EQ(RecordedQuitRequested(), 1);
}

TEST_F(Recording, ScriptedActivationGoesToTheActivateCallback)
{
    Script("0 activate 0\n1 activate 1\n");
    SetMode(16, 1);
    RunRecordedPasses(2);
    EXPECT_EQ(seen, "activate0 logic draw end0 activate1 logic draw end1 ");
}

TEST_F(Recording, SwitchingAwayFullScreenSuspendsTheDrawStep)
{
    SetMode(8, 0);
    RunRecordedPasses(1);
    // While switched away the logic and the pass end still run and only the draw is left out. The
    // callback hears reason 1 on leaving and 2 on coming back.
    SwitchRecordedAway(1);
    RunRecordedPasses(2);
    SwitchRecordedAway(0);
    RunRecordedPasses(1);
    EXPECT_EQ(seen, "logic draw end0 suspend1 logic end1 logic end2 suspend2 logic draw end3 ");

    seen.clear();
    // With this answer the draw step stays in the pass although the display is switched away. Pass
    // numbers run on from the first half, hence end4.
    suspendAnswer = suspendIgnore;
    SwitchRecordedAway(1);
    RunRecordedPasses(1);
    EXPECT_EQ(seen, "suspend1 logic draw end4 ");
}

TEST_F(Recording, ModesAndTheBackBuffer)
{
    EXPECT_EQ(CurrentSurface(display), nullptr);
    ModeRecord mode{};
    mode.width = 7;
    EXPECT_EQ(FindDisplayMode(&mode, 800, 600, 16), 0);
    EXPECT_EQ(mode.width, 7);   // left as it was

    SetMode(8, 0);
    DrawingSurface* surface = CurrentSurface(display);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->rowBytes, 640);
    EXPECT_EQ(surface->bitsPerPixel, 8);
    // The last byte of the picture, so the flip must carry over the full 640 * 480 bytes.
    surface->pixels[640 * 480 - 1] = 9;
    FlipPages(display, 2);
    EXPECT_EQ(recordedFrontBuffer[640 * 480 - 1], 9);
    EXPECT_EQ(recordedFlipCount, 1);

    // A depth the driver options exclude is refused with -11 and the mode stays.
    DriverOptions options{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1};
    SetDriverOptions(&options);
    // The excluded depth is still found as a mode; the refusal comes only when it is set.
    ASSERT_EQ(FindDisplayMode(&mode, 640, 480, 16), 1);
    LastErrorCode();
    EXPECT_EQ(SetDisplayMode(&mode, 0, 2, 1), 0);
    EXPECT_EQ(LastErrorCode(), platformErrorModeNotSupported);
    EXPECT_EQ(CurrentSurface(display)->bitsPerPixel, 8);
    EXPECT_EQ(RecordedCurrentMode()->bitsPerPixel, 8);

    // Size and depth are those of a real mode, but the id is not. The 16-bit depth is still
    // excluded here, yet the error is the one for an invalid mode, so the id is judged first.
    ModeRecord forged{};
    forged.width = 640, forged.height = 480, forged.bitsPerPixel = 16, forged.modeId = 99;
    EXPECT_EQ(SetDisplayMode(&forged, 0, 2, 1), 0);
    EXPECT_EQ(LastErrorCode(), platformErrorInvalidMode);
}

TEST_F(Recording, PaletteGoesToTheBackBufferThenTheDisplay)
{
    SetMode(8, 0);
    PaletteEntry entries[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    // Starting at 254, the first two entries land at 254 and 255 and the third is dropped.
    SetPalette(CurrentSurface(display), entries, 3, 254);   // only two fit
    EXPECT_EQ(CurrentSurface(display)->palette[255].red, 4);
    // Setting the palette changes only the back buffer's copy; the display keeps its old colours
    // until RealizePalette.
    EXPECT_EQ(recordedDisplayPalette[255].red, 0);
    RealizePalette(display, 256, 0, 1);
    EXPECT_EQ(recordedDisplayPalette[254].green, 2);
    int realize = FindRecordedCall(recordedRealizePalette, 0);
    ASSERT_GE(realize, 0);
    EXPECT_EQ(recordedCalls[realize].ints[0], 256);
    EXPECT_EQ(recordedCalls[realize].ints[2], 1);
}

TEST_F(Recording, SoundsProgramsAndPictureLoadsAreLogged)
{
    // Drops the calls logged during SetUp, so the indices below start at 0.
    ClearRecording();
    EXPECT_EQ(PlayWave("WAVE\\EXIT.WAV", soundSync), 1);
    PlayWave(nullptr, soundAsync);
    EXPECT_EQ(StartProgram("MOVIE.EXE", 1), 0);
    // Programs fail to start until a test sets another result. Setting it is not logged itself,
    // which keeps the count at five.
    SetRecordedProgramResult(1);
    EXPECT_EQ(StartProgram("MOVIE.EXE", 1), 1);
    EXPECT_EQ(LoadPicture("bitmaps\\NoSuch.bmp", 1), nullptr);
    ASSERT_EQ(recordedCallCount, 5);
    EXPECT_EQ(recordedCalls[0].kind, recordedPlayWave);
    EXPECT_STREQ(recordedCalls[0].name, "WAVE\\EXIT.WAV");
    EXPECT_EQ(recordedCalls[0].ints[1], 0);
    EXPECT_EQ(recordedCalls[1].ints[0], static_cast<int32_t>(soundAsync));
    EXPECT_EQ(recordedCalls[1].ints[1], 1);   // a stop
    EXPECT_EQ(recordedCalls[2].ints[1], 0);
    EXPECT_EQ(recordedCalls[3].ints[1], 1);
    EXPECT_EQ(recordedCalls[4].kind, recordedLoadPicture);
    EXPECT_EQ(recordedCalls[4].ints[0], 0);
}

TEST_F(Recording, FullLogCountsWhatItDrops)
{
    ClearRecording();
    // A full log keeps its earliest entries and only counts the five later calls.
    for (int i = 0; i < maxRecordedCalls + 5; ++i) PlayWave(nullptr, soundAsync);
    EXPECT_EQ(recordedCallCount, maxRecordedCalls);
    EXPECT_EQ(recordedCallsDropped, 5);
    EXPECT_EQ(CountRecordedCalls(recordedPlayWave), maxRecordedCalls);
}

TEST_F(Recording, CursorAndMouseSettingsStayInsideThePlatform)
{
    // Both moves fall in pass 0 and add up: 320 + 5 + 1 = 326 and 240 - 3 + 1 = 238.
    Script("0 mouse 5 -3\n0 mouse 1 1\n");
    SetRecordedCursor(320, 240);
    RunRecordedPasses(1);
    int32_t x = 0, y = 0;
    ASSERT_EQ(GetCursorPosition(&x, &y), 1);
    EXPECT_EQ(x, 326);
    EXPECT_EQ(y, 238);
    // The result is a running show count, not a flag: hiding takes it from 0 to -1, showing brings
    // it back to 0.
    EXPECT_EQ(ShowCursor(0), -1);
    EXPECT_EQ(ShowCursor(1), 0);
    int32_t saved[3], fast[3] = {0, 0, 1}, now[3];
    ASSERT_EQ(GetMouseParameters(saved), 1);
    ASSERT_EQ(SetMouseParameters(fast), 1);
    ASSERT_EQ(GetMouseParameters(now), 1);
    EXPECT_EQ(now[2], 1);
    EXPECT_EQ(now[0], 0);
}

TEST_F(Recording, QueuedKeysArriveInTheNextPassAndDeliverIsImmediate)
{
    // Delivering calls the key callback at once but does not mark the key as held. Queuing does
    // neither until the next pass, which then does both.
    DeliverKeyDown(scanN);
    EXPECT_EQ(seen, "key49 ");
    EXPECT_EQ(IsKeyDown(scanN), 0);
    QueueKeyDown(scanM);
    EXPECT_EQ(IsKeyDown(scanM), 0);
    RunRecordedPasses(1);
    EXPECT_EQ(seen, "key49 key50 logic draw end0 ");
    EXPECT_EQ(IsKeyDown(scanM), 1);
    QueueKeyUp(scanM);
    RunRecordedPasses(1);
    EXPECT_EQ(IsKeyDown(scanM), 0);
}

TEST(RecordingFatal, FatalErrorWritesTheTextAndExitsWithStatusOne)
{
    // The call runs in a child process, so its exit does not end the test run; the text is matched
    // against the child's stderr.
    EXPECT_EXIT(FatalError("Selected graphics mode not supported"), testing::ExitedWithCode(1),
                "Selected graphics mode not supported");
}

}   // namespace
