// SPDX-License-Identifier: MIT
// Captures of the presented frames (VELMORA_CAPTURE): names, which passes, and the picture as
// the player sees it, read back from the PNG files.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/sdl/Capture.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(SdlCaptureNames, PassWithSixDigits)
{
    struct Case {
        const char* directory;
        int32_t pass;
        const char* name;
    };
    const Case cases[] = {
        {"out", 0, "out/frame-000000.png"},
        {"/tmp/a b", 42, "/tmp/a b/frame-000042.png"},
        {"d", 999999, "d/frame-999999.png"},
        {"d", 1234567, "d/frame-1234567.png"},
    };
    for (const Case& c : cases) {
        char name[64];
        ASSERT_EQ(CaptureFileName(c.directory, c.pass, name, sizeof name), 1);
        EXPECT_STREQ(name, c.name);
    }
    char small[10];
    EXPECT_EQ(CaptureFileName("out", 0, small, sizeof small), 0);
    EXPECT_STREQ(small, "");
}

const PaletteEntry grey = {90, 90, 90, 0};
const PaletteEntry green = {10, 200, 30, 0};
const PaletteEntry red = {255, 0, 0, 0};
constexpr int fillIndex = 7;
constexpr int cornerIndex = 3;

// Each pass fills the 8-bit back buffer with one index and marks the far corner. In pass 2 the
// palette entry changes in the back buffer only; from pass 3 on it is realised.
void DrawIndexed(int32_t pass)
{
    DrawingSurface* surface = CurrentSurface(TestDisplay());
    BeginDirectAccess(surface);
    std::memset(surface->pixels, fillIndex, surface->rowBytes * surface->height);
    surface->pixels[surface->rowBytes * (surface->height - 1) + surface->width - 1] = cornerIndex;
    EndDirectAccess(surface);
    if (pass == 2) SetPalette(surface, &green, 1, fillIndex);
    if (pass == 3) RealizePalette(TestDisplay(), 1, fillIndex, 1);
    FlipPages(TestDisplay(), 2);
}

int32_t drawPass = 0;
void DrawIndexedFrame() { DrawIndexed(drawPass); }
void CountPass(int32_t pass) { drawPass = pass + 1; }

void DrawRgb565Frame()
{
    DrawingSurface* surface = CurrentSurface(TestDisplay());
    for (int y = 0; y < surface->height; ++y) {
        for (int x = 0; x < surface->width; ++x) {
            uint16_t pixel = x < surface->width / 2 ? 0xF800 : 0x001F;   // red | blue
            std::memcpy(surface->pixels + y * surface->rowBytes + 2 * x, &pixel, sizeof pixel);
        }
    }
    FlipPages(TestDisplay(), 2);
}

class SdlCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        ClearRunSettings();
        char pattern[] = "/tmp/velmora-capture-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        setenv("VELMORA_CAPTURE", directory.c_str(), 1);
    }
    void TearDown() override
    {
        ClearRunSettings();
        std::string command = "rm -rf '" + directory + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    std::string Frame(const char* number) const { return directory + "/frame-" + number + ".png"; }
    std::string directory;
};

TEST_F(SdlCapture, EveryKthPassThroughTheRealisedPalette)
{
    ASSERT_TRUE(SetTestMode(8, 0));
    DrawingSurface* surface = CurrentSurface(TestDisplay());
    SetPalette(surface, &grey, 1, fillIndex);
    SetPalette(surface, &red, 1, cornerIndex);
    RealizePalette(TestDisplay(), paletteSize, 0, 1);
    drawPass = 0;
    RegisterDrawCallback(DrawIndexedFrame);
    RegisterPassEndCallback(CountPass);
    setenv("VELMORA_FRAMES", "5", 1);
    setenv("VELMORA_CAPTURE_EVERY", "2", 1);
    RunMainLoop(TestDisplay());

    EXPECT_FALSE(Exists(Frame("000001")));
    EXPECT_FALSE(Exists(Frame("000003")));
    EXPECT_FALSE(Exists(Frame("000005")));
    struct Case {
        const char* number;
        Rgb fill;
    };
    const Case cases[] = {
        {"000000", {90, 90, 90}},
        {"000002", {90, 90, 90}},   // set in the back buffer, not yet realised
        {"000004", {10, 200, 30}},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        std::vector<Rgb> pixels = ReadPng(Frame(c.number), &width, &height);
        ASSERT_EQ(pixels.size(), 640u * 480u) << c.number;
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        EXPECT_EQ(pixels[0], c.fill) << c.number;
        EXPECT_EQ(pixels.back(), (Rgb{255, 0, 0})) << c.number;
    }
}

TEST_F(SdlCapture, SixteenBitFrames)
{
    ASSERT_TRUE(SetTestMode(16, 1));
    RegisterDrawCallback(DrawRgb565Frame);
    setenv("VELMORA_FRAMES", "1", 1);
    RunMainLoop(TestDisplay());
    int width = 0, height = 0;
    std::vector<Rgb> pixels = ReadPng(Frame("000000"), &width, &height);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(pixels[0], (Rgb{255, 0, 0}));
    EXPECT_EQ(pixels[319], (Rgb{255, 0, 0}));
    EXPECT_EQ(pixels[320], (Rgb{0, 0, 255}));
    EXPECT_EQ(pixels.back(), (Rgb{0, 0, 255}));
}

// A capture that cannot be completed (the disk fills up: its file is written to /dev/full)
// leaves nothing under the capture's name and no partial file either.
TEST_F(SdlCapture, AFailedCaptureLeavesNoTruncatedFile)
{
    ASSERT_TRUE(SetTestMode(16, 0));
    DrawRgb565Frame();
    const std::string frame = Frame("000000");
    const std::string part = frame + ".part";
    // A full disk, as the file size limit gives it: the write fails with EFBIG.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const struct rlimit small = {512, saved.rlim_max};
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    const int written = WritePng(frame.c_str(), CurrentSurface(TestDisplay()), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(written, 0);
    EXPECT_NE(said.find(frame), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "told more than once: " << said;
    EXPECT_NE(access(frame.c_str(), F_OK), 0);
    struct stat left;
    EXPECT_NE(lstat(part.c_str(), &left), 0);
}

// Whatever stands under a capture's temporary name (a symlink to another file, a FIFO) is
// neither followed nor waited on: the capture is written, the other file is left as it was.
TEST_F(SdlCapture, APlantedPartFileIsNotFollowed)
{
    ASSERT_TRUE(SetTestMode(16, 0));
    DrawRgb565Frame();
    const std::string victim = Frame("victim");
    std::FILE* file = std::fopen(victim.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("keep me", file);
    std::fclose(file);
    struct Case {
        const char* what;
        std::string pass;
    };
    for (const Case& c : {Case{"symlink", "000001"}, Case{"fifo", "000002"}}) {
        const std::string frame = Frame(c.pass.c_str());
        const std::string part = frame + ".part";
        if (std::string(c.what) == "symlink") ASSERT_EQ(symlink(victim.c_str(), part.c_str()), 0);
        else ASSERT_EQ(mkfifo(part.c_str(), 0600), 0);
        EXPECT_EQ(WritePng(frame.c_str(), CurrentSurface(TestDisplay()), nullptr), 1) << c.what;
        EXPECT_EQ(access(frame.c_str(), F_OK), 0) << c.what;
        struct stat left;
        EXPECT_NE(lstat(part.c_str(), &left), 0) << c.what;
    }
    std::ifstream kept(victim);
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, "keep me");
}

// A directory that cannot be written stops the captures with a message; the run goes on.
TEST_F(SdlCapture, UnwritableDirectoryDoesNotStopTheRun)
{
    setenv("VELMORA_CAPTURE", "/proc/velmora-no-such-dir", 1);
    ASSERT_TRUE(SetTestMode(16, 0));
    RegisterDrawCallback(DrawRgb565Frame);
    RegisterPassEndCallback(CountPass);
    drawPass = 0;
    setenv("VELMORA_FRAMES", "3", 1);
    RunMainLoop(TestDisplay());
    EXPECT_EQ(drawPass, 3);
    EXPECT_EQ(LastErrorCode(), platformErrorCapture);
}

}   // namespace
