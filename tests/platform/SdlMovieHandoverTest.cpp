// SPDX-License-Identifier: MIT
// The handover to a started program and back, as a desktop reports it: window events pushed
// into SDL's queue on the dummy driver stand in for the window manager. A focus gain counts only
// after a loss since the program started, the program's end counts as the player's return, a
// wait while minimised loses no event, a finished program is reaped at once, and a program's
// window can be created hidden.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/SdlState.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

std::vector<std::string> calls;

void LogActivate(int active) { calls.push_back("activate " + std::to_string(active)); }

// The dummy driver never gives a full-screen window its focus back, so a full-screen wait is
// ended by the quit request it hears on the way out.
int LogSuspend(DrawingSurface*, int reason)
{
    calls.push_back("suspend " + std::to_string(reason));
    if (reason == suspendAway && !videoState.windowed) RequestQuit();
    return 1;
}

void LogKey(const Event* event)
{
    calls.push_back("key " + std::to_string((event->message >> scanCodeShift) & scanCodeMask));
}

void PushWindowEvent(SDL_WindowEventID what)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<uint8_t>(what);
    event.window.windowID = SDL_GetWindowID(videoState.window);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushKeyDown(SDL_Scancode code)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Children of this process that have ended and were never collected.
int ZombieChildren()
{
    int zombies = 0;
    const std::string parent = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state, ppid;
        if (!(stat >> pid >> name >> state >> ppid)) continue;
        if (ppid == parent && state == "Z") ++zombies;
    }
    return zombies;
}

// A film that runs until the test ends.
constexpr const char* runsUntilStopped = "while [ ! -e stop ]; do sleep 0.02; done";

class MovieHandover : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        RegisterActivateCallback(LogActivate);
        RegisterSuspendCallback(LogSuspend);
        RegisterKeyDownCallback(LogKey);
        mainLoop.quitRequested = 0;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        previous = std::filesystem::current_path();
        directory = std::filesystem::temp_directory_path() /
                    ("velmora-handover-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        std::filesystem::current_path(directory);
        calls.clear();
    }
    // Ends the programs still running and collects them, so that no later test hears of them.
    void TearDown() override
    {
        std::fclose(std::fopen("stop", "w"));
        while (waitpid(-1, nullptr, 0) > 0) {}
        ReapEndedPrograms();
        mainLoop.quitRequested = 0;
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    // The movie program as a shell script with this body, started the game's way. A new file
    // each time: a shell still running the previous one reads it as it goes.
    static void StartMovie(const char* body)
    {
        std::FILE* f = std::fopen("movie.new", "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\n%s\n", body);
        std::fclose(f);
        ASSERT_EQ(::chmod("movie.new", 0755), 0);
        ASSERT_EQ(std::rename("movie.new", "movie"), 0);
        ASSERT_EQ(StartProgram("MOVIE.EXE", 5), 1);
    }
    std::filesystem::path previous, directory;
};

// What the game hears of the focus changes that follow the program's start, in a window.
TEST_F(MovieHandover, AFocusGainCountsOnlyAfterALoss)
{
    struct Case {
        const char* what;
        std::vector<SDL_WindowEventID> events;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"the gain of the game's new window, before the program's exists",
         {SDL_WINDOWEVENT_FOCUS_GAINED},
         {}},
        {"the program takes the focus and gives it back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"activate 0", "activate 1"}},
        {"a stray gain first, then the program's turn",
         {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"activate 0", "activate 1"}},
    };
    ASSERT_TRUE(SetTestMode(16, 1));
    for (const Case& c : cases) {
        calls.clear();
        StartMovie(runsUntilStopped);
        for (SDL_WindowEventID id : c.events) PushWindowEvent(id);
        PollEvents(0);
        EXPECT_EQ(calls, c.heard) << c.what;
    }
}

TEST_F(MovieHandover, TheProgramsEndBringsThePlayerBackAndLeavesNoZombie)
{
    ASSERT_TRUE(SetTestMode(16, 1));
    StartMovie("exit 0");
    for (int waited = 0; waited < 10000 && calls.empty(); waited += 10) {
        SDL_Delay(10);
        PollEvents(0);
    }
    EXPECT_EQ(calls, std::vector<std::string>{"activate 1"});
    EXPECT_EQ(ZombieChildren(), 0);
    PollEvents(1);   // reported once
    EXPECT_EQ(calls.size(), 1u);
}

// The window is minimised while the game waits, then restored with a key pressed at once: the
// focus changes and the key reach the game after the wait, in order. In full screen the wait
// keeps the key too.
TEST_F(MovieHandover, NoFocusChangeOrKeyIsLostInTheWait)
{
    struct Case {
        int windowed;
        std::vector<SDL_WindowEventID> events;
        std::vector<std::string> heard;
    };
    const std::string keyA = "key " + std::to_string(scanA);
    const Case cases[] = {
        {1,
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {"activate 0", "suspend 1", "suspend 2", "activate 1", keyA}},
        {0,
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"suspend 1", "suspend 2", keyA}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetTestMode(16, c.windowed));
        calls.clear();
        mainLoop.quitRequested = 0;
        StartMovie(runsUntilStopped);
        for (SDL_WindowEventID id : c.events) PushWindowEvent(id);
        PushKeyDown(SDL_SCANCODE_A);
        PollEvents(0);
        EXPECT_EQ(calls, c.heard) << (c.windowed ? "in a window" : "in full screen");
    }
}

// Children of this process, ended or not.
int Children()
{
    int children = 0;
    const std::string parent = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state, ppid;
        if (!(stat >> pid >> name >> state >> ppid)) continue;
        if (ppid == parent) ++children;
    }
    return children;
}

// A movie still running (minimised and forgotten, or deaf to the termination request) ends
// with the game and leaves nothing behind; while it runs, choosing it again starts no second
// one and the game waits for the one that runs.
TEST_F(MovieHandover, TheMovieEndsWithTheGameAndRunsOnlyOnce)
{
    struct Case {
        const char* what;
        const char* body;
    };
    const Case cases[] = {
        {"a movie that ends when asked", runsUntilStopped},
        {"a movie that ignores the request",
         "trap '' TERM\nwhile [ ! -e stop ]; do sleep 0.02; done"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetTestMode(16, 1));
        ASSERT_EQ(Children(), 0) << c.what;
        StartMovie(c.body);
        ASSERT_EQ(StartProgram("MOVIE.EXE", 5), 1) << c.what;   // chosen again: the running one
        EXPECT_EQ(Children(), 1) << c.what;
        calls.clear();
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        PollEvents(0);
        EXPECT_EQ(calls, (std::vector<std::string>{"activate 0", "activate 1"})) << c.what;
        CloseDisplay();   // the game's end
        EXPECT_EQ(Children(), 0) << c.what;
    }
}

TEST_F(MovieHandover, GameFilesAreNotPassedToPrograms)
{
    std::FILE* made = std::fopen("levelmap1.lvl", "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    std::FILE* file = OpenGameFile("levelmap1.lvl", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(fcntl(fileno(file), F_GETFD) & FD_CLOEXEC, 0);
    std::fclose(file);
}

TEST_F(MovieHandover, AWindowCreatedHiddenShowsWhenAsked)
{
    CloseDisplay();
    CreateWindowHidden(1);
    ASSERT_TRUE(SetTestMode(16, 1));
    EXPECT_NE(SDL_GetWindowFlags(videoState.window) & SDL_WINDOW_HIDDEN, 0u);
    ShowGameWindow();
    EXPECT_NE(SDL_GetWindowFlags(videoState.window) & SDL_WINDOW_SHOWN, 0u);
    CreateWindowHidden(0);
}

}   // namespace
