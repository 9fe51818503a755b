// SPDX-License-Identifier: MIT
// StartProgram: the movie program is found by its built-in name in the working directory,
// started without a shell and without waiting; a missing one gives 0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Platform.h"

namespace {

class Program : public testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        directory = std::filesystem::temp_directory_path() /
                    ("velmora-program-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        std::filesystem::current_path(directory);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    static void WriteScript(const char* path, const char* body, int mode)
    {
        std::FILE* f = std::fopen(path, "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\n%s\n", body);
        std::fclose(f);
        ASSERT_EQ(::chmod(path, mode), 0);
    }
    static bool AppearsWithin(const char* path, int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            if (std::filesystem::exists(path)) return true;
            SDL_Delay(10);
        }
        return std::filesystem::exists(path);
    }
    std::filesystem::path previous, directory;
};

TEST_F(Program, LowerCaseNameWithoutExeIsStartedWithoutWaiting)
{
    WriteScript("movie", "sleep 1; touch finished", 0755);
    ASSERT_EQ(StartProgram("MOVIE.EXE", 1), 1);
    EXPECT_FALSE(std::filesystem::exists("finished"));   // it runs on while we go on
    EXPECT_TRUE(AppearsWithin("finished", 10000));
}

TEST_F(Program, TheNameAsGivenComesFirst)
{
    WriteScript("MOVIE.EXE", "touch exact", 0755);
    WriteScript("movie", "touch lower", 0755);
    ASSERT_EQ(StartProgram("MOVIE.EXE", 1), 1);
    EXPECT_TRUE(AppearsWithin("exact", 10000));
    EXPECT_FALSE(std::filesystem::exists("lower"));
}

TEST_F(Program, MissingOrNotRunnableGivesZero)
{
    EXPECT_EQ(StartProgram("MOVIE.EXE", 1), 0);
    WriteScript("movie", "touch ran", 0644);   // not executable
    EXPECT_EQ(StartProgram("MOVIE.EXE", 1), 0);
    std::filesystem::remove("movie");
    std::filesystem::create_directory("movie");   // a directory
    EXPECT_EQ(StartProgram("MOVIE.EXE", 1), 0);
    EXPECT_EQ(StartProgram("/bin/true", 1), 0);   // only the working directory
    EXPECT_EQ(StartProgram("..\\movie.exe", 1), 0);
    EXPECT_EQ(StartProgram(nullptr, 1), 0);
}

// No shell: a name with shell syntax is a file name, nothing more.
TEST_F(Program, ShellSyntaxInTheNameIsNotInterpreted)
{
    EXPECT_EQ(StartProgram("movie;touch injected", 1), 0);
    SDL_Delay(50);
    EXPECT_FALSE(std::filesystem::exists("injected"));
}

// Ended children are collected: after many starts no zombie of ours is left behind.
TEST_F(Program, EndedProgramsAreReaped)
{
    WriteScript("quick", "exit 0", 0755);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(StartProgram("quick", 1), 1);
        SDL_Delay(20);
    }
    SDL_Delay(200);
    StartProgram("nothing", 1);   // a call reaps what has ended
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string stat = entry.path() / "stat";
        std::FILE* f = std::fopen(stat.c_str(), "r");
        if (f == nullptr) continue;
        int pid = 0, parent = 0;
        char name[256], state = 0;
        if (std::fscanf(f, "%d %255s %c %d", &pid, name, &state, &parent) == 4 &&
            parent == ::getpid() && state == 'Z') {
            ++zombies;
        }
        std::fclose(f);
    }
    EXPECT_EQ(zombies, 0);
}

}   // namespace
