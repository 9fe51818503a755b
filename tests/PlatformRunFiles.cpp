// SPDX-License-Identifier: MIT
// The run's own files: what may be created for writing, where a relative name leads, and that
// nothing the game starts inherits them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/RunFiles.h"
#include "platform/Script.h"

namespace {

class RunFiles : public testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-run-files-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "data");
        previous = std::filesystem::current_path();
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        ForgetStartFolder();
        ClearScript();
        std::filesystem::remove_all(folder);
    }
    std::string Path(const char* name) const { return (folder / name).string(); }
    std::filesystem::path folder, previous;
};

// What may not be written is refused with one line naming it and why, and is left as it was.
TEST_F(RunFiles, OnlyANewOrRegularFileOfItsOwnIsCreated)
{
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    std::ofstream(Path("script.input")) << "3 down Esc\n";
    ASSERT_EQ(LoadScript(Path("script.input").c_str()), 1);
    std::filesystem::create_symlink(Path("script.input"), Path("script.link"));
    std::FILE* trace = CreateRunFile(Path("trace").c_str(), "trace", "no trace");
    ASSERT_NE(trace, nullptr);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {Path("fifo"), "a FIFO, not a regular file"},
        {"/dev/null", "a device, not a regular file"},
        {Path("data"), "a directory, not a file"},
        {Path("script.input"), "the same file as the input script"},
        {Path("script.link"), "the same file as the input script"},
        {Path("trace"), "the same file as the trace"},
        {Path("no-folder/file"), "cannot create file"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(CreateRunFile(c.path.c_str(), "recording", "not recording"), nullptr) << c.path;
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(told.rfind("recording " + c.path + ": " + c.reason, 0), 0u) << told;
        EXPECT_NE(told.find("; not recording\n"), std::string::npos) << told;
    }
    std::ifstream script(Path("script.input"));
    std::string text((std::istreambuf_iterator<char>(script)), {});
    EXPECT_EQ(text, "3 down Esc\n");

    // Once closed, the trace's file may be had again; a file of the run is close-on-exec.
    EXPECT_EQ(CloseRunFile(trace), 0);
    std::FILE* again = CreateRunFile(Path("trace").c_str(), "recording", "not recording");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(fcntl(fileno(again), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(CloseRunFile(again), 0);
}

// A relative name is the start folder's, also after the game has moved to its data folder.
TEST_F(RunFiles, RelativeNamesAreTakenFromTheStartFolder)
{
    std::filesystem::current_path(folder);
    RememberStartFolder();
    std::filesystem::current_path(folder / "data");
    std::ofstream(Path("start.input")) << "1 down Enter\n2 up Enter\n";
    ::setenv("VELMORA_INPUT", "start.input", 1);
    EXPECT_EQ(LoadScriptFromSetting(), 2);
    ::unsetenv("VELMORA_INPUT");
    std::FILE* file = CreateRunFile("out.txt", "trace", "no trace");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CloseRunFile(file), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "out.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "out.txt"));
    char joined[maxRunPathLength];
    EXPECT_STREQ(StartFolderPath("/abs/x", joined, sizeof joined), "/abs/x");
}

}   // namespace
