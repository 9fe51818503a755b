// SPDX-License-Identifier: MIT
// Game file names on the file system, program names, error texts and the last-error store.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "platform/ProgramNames.h"

namespace {

struct NameCase {
    const char* game;
    const char* mapped;   // null: refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; without it a failing parameter prints as raw bytes. The null check is needed because
// one case has a null name, and streaming a null char pointer is undefined.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << '"' << (c.game ? c.game : "(null)") << '"';
}

class MapNames : public testing::TestWithParam<NameCase> {};

// Runs once for each NameCase in the list below; a null mapped field selects the refusal branch.
TEST_P(MapNames, MapsPlainRelativeNamesAndRefusesTheRest)
{
    char out[64];
    // Filling the buffer first proves that the call itself writes the result: a refusal must still
    // overwrite the start of the buffer, and a mapped name must bring its own terminator.
    std::memset(out, 'x', sizeof out);
    int result = MapFileName(GetParam().game, out, sizeof out);
    if (GetParam().mapped == nullptr) {
        EXPECT_EQ(result, 0);
        EXPECT_STREQ(out, "");
    } else {
        EXPECT_EQ(result, 1);
        EXPECT_STREQ(out, GetParam().mapped);
    }
}

// Backslashes become slashes and letter case is kept. A component is refused only when it is
// exactly two dots, so "a..b" and "c...d" pass, while "levels/.." fails although it would not
// climb above the starting folder. Rooted names and names with a drive letter are refused as well,
// with or without a slash after the colon.
INSTANTIATE_TEST_SUITE_P(
    FileNames, MapNames,
    testing::Values(
        NameCase{"levels\\levelmap1.lvl", "levels/levelmap1.lvl"},
        NameCase{"Meshes\\Balken.wrl", "Meshes/Balken.wrl"},
        NameCase{"WAVE\\EXIT.WAV", "WAVE/EXIT.WAV"},
        NameCase{"already/slashed.bmp", "already/slashed.bmp"}, NameCase{"MOVIE.EXE", "MOVIE.EXE"},
        NameCase{".\\here.bmp", "./here.bmp"}, NameCase{"a..b\\c...d", "a..b/c...d"},
        NameCase{nullptr, nullptr}, NameCase{"", nullptr}, NameCase{"\\root.bmp", nullptr},
        NameCase{"/etc/passwd", nullptr}, NameCase{"C:\\game\\x.bmp", nullptr},
        NameCase{"c:x.bmp", nullptr}, NameCase{"..", nullptr}, NameCase{"..\\up.bmp", nullptr},
        NameCase{"levels\\..\\..\\up.bmp", nullptr}, NameCase{"levels/..", nullptr},
        // 63 characters fit a 64-byte buffer with the terminator, 64 do not.
        NameCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                 "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        NameCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", nullptr}));

TEST(FileNames, NoRoomLeavesNothingWritten)
{
    // With a size of 0 there is no room even for a terminator, so the first byte must stay 'x',
    // unlike a refusal with a usable buffer. A null buffer has to be reported as failure whatever
    // size is claimed for it.
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(MapFileName("a\\b", out, 0), 0);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(MapFileName("a\\b", nullptr, 4), 0);
}

TEST(FileNames, OpenAndReadGameFilesByTheirGameName)
{
    // Game names are resolved against the working directory, so the test moves into a folder of
    // its own and goes back at the end. The process id in the name keeps test processes running at
    // the same time apart.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                      ("velmora-names-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory / "levels");
    std::filesystem::current_path(directory);
    std::FILE* f = std::fopen("levels/levelmap1.lvl", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("12345", f);
    std::fclose(f);

    std::FILE* opened = OpenGameFile("levels\\levelmap1.lvl", "rb");
    EXPECT_NE(opened, nullptr);
    if (opened != nullptr) std::fclose(opened);
    EXPECT_EQ(OpenGameFile("levels\\missing.lvl", "rb"), nullptr);
    EXPECT_EQ(OpenGameFile("..\\levels\\levelmap1.lvl", "rb"), nullptr);

    // On success the caller owns the buffer and releases it with free. The text is built from
    // pointer and size, so the check does not rely on a terminator after the file's bytes.
    uint8_t* data = nullptr;
    size_t size = 0;
    EXPECT_EQ(ReadGameFile("levels\\levelmap1.lvl", 100, &data, &size), readFileOk);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "12345");
    std::free(data);
    // The file has 5 bytes and the limit is 4. The pointer still holds the address just freed, so
    // the null check that follows shows that a failed read resets it; a caller can then free it
    // without a double free.
    EXPECT_EQ(ReadGameFile("levels\\levelmap1.lvl", 4, &data, &size), readFileTooLarge);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(ReadGameFile("levels\\missing.lvl", 100, &data, &size), readFileNotFound);
    EXPECT_EQ(ReadGameFile("levels", 100, &data, &size) == readFileOk, false);   // a directory

    // Leave the folder before deleting it, so that later tests do not start in a working directory
    // that no longer exists.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
}

// Only regular files are opened for reading, and at once: a FIFO that no one writes to would
// block the game, a device would never end. What cannot be read says why, and nothing the game
// opens is handed on to a program it starts.
TEST(FileNames, OnlyRegularFilesAreReadAndTheResultSaysWhy)
{
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                      ("velmora-kinds-" + std::to_string(::getpid()));
    // The directory carries a level file's name, so only its type, not its name, can give it away.
    std::filesystem::create_directories(directory / "levels" / "directory.lvl");
    std::filesystem::current_path(directory);
    ASSERT_EQ(::mkfifo("levels/fifo.lvl", 0644), 0);
    // The link leads to an endless device: the type that counts is that of the target, not of the
    // link.
    std::filesystem::create_symlink("/dev/zero", "levels/zero.lvl");
    std::FILE* f = std::fopen("levels/locked.lvl", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ::chmod("levels/locked.lvl", 0);
    // Asks the system instead of assuming that mode 0 denies access; the expected result for the
    // locked file follows from the answer.
    const bool permissionsHold = ::access("levels/locked.lvl", R_OK) != 0;   // not so for root

    struct Case {
        const char* name;
        ReadFileResult result;
    };
    const Case cases[] = {
        {"levels\\directory.lvl", readFileNotRegular},
        {"levels\\fifo.lvl", readFileNotRegular},
        {"levels\\zero.lvl", readFileNotRegular},
        {"levels\\locked.lvl", permissionsHold ? readFileDenied : readFileOk},
        {"levels\\missing.lvl", readFileNotFound},
    };
    for (const Case& c : cases) {
        uint8_t* data = nullptr;
        size_t size = 0;
        EXPECT_EQ(ReadGameFile(c.name, 100, &data, &size), c.result) << c.name;
        // Refused reads reach this line too, which is fine because free does nothing with a null
        // pointer.
        std::free(data);
        std::FILE* opened = OpenGameFile(c.name, "r");
        // Both functions must agree: a name opens as a stream exactly when reading it whole
        // succeeds.
        EXPECT_EQ(opened != nullptr, c.result == readFileOk) << c.name;
        if (opened != nullptr) {
            // The flag makes the system close the descriptor on exec, so a started program does
            // not inherit it.
            EXPECT_NE(::fcntl(::fileno(opened), F_GETFD) & FD_CLOEXEC, 0) << c.name;
            std::fclose(opened);
        }
    }

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
}

// The name as given, the installed name (lower case, no ".exe") in the working directory, then
// the installed name in the install's folder of helper programs, when there is one.
TEST(ProgramNames, WorkingDirectoryFirstThenTheInstallFolder)
{
    // The folder alone fills a whole candidate buffer, leaving no room for the terminator, let
    // alone "/movie".
    const std::string longFolder(maxGamePathLength, 'x');
    // Order matters, as the list is compared element by element. Lower-casing covers the folder
    // part too: "tools\Intro.Exe" becomes "tools/intro". When the given and the installed name are
    // the same, as for "movie", the working directory is listed once. A slash ending the install
    // folder is not doubled, and names that are absolute, climb upwards or are null give no
    // candidates.
    const struct {
        const char* name;
        const char* installFolder;
        std::vector<std::string> expected;
    } cases[] = {
        {"MOVIE.EXE", nullptr, {"./MOVIE.EXE", "./movie"}},
        {"MOVIE.EXE", "", {"./MOVIE.EXE", "./movie"}},
        {"MOVIE.EXE",
         "/usr/bin/../libexec/velmora",
         {"./MOVIE.EXE", "./movie", "/usr/bin/../libexec/velmora/movie"}},
        {"MOVIE.EXE", "/opt/velmora/", {"./MOVIE.EXE", "./movie", "/opt/velmora/movie"}},
        {"tools\\Intro.Exe", "/x", {"./tools/Intro.Exe", "./tools/intro", "/x/tools/intro"}},
        {"movie", "/x", {"./movie", "/x/movie"}},
        {"movie", longFolder.c_str(), {"./movie"}},   // does not fit: left out
        {"/bin/sh", "/x", {}},
        {"..\\movie.exe", "/x", {}},
        {nullptr, "/x", {}},
    };
    for (const auto& c : cases) {
        char candidates[maxProgramCandidates][maxGamePathLength];
        const int count = ProgramCandidates(c.name, c.installFolder, candidates);
        // Only the first count rows are turned into strings; nothing is assumed about the rows
        // after them.
        const std::vector<std::string> got(candidates, candidates + count);
        EXPECT_EQ(got, c.expected) << (c.name ? c.name : "(null)") << " in "
                                   << (c.installFolder ? c.installFolder : "(null)");
    }
}

TEST(Errors, TextsForEveryCodeFromZeroToMinus31AndNoneOtherwise)
{
    EXPECT_STREQ(ErrorText(platformErrorModeNotSupported), "Selected graphics mode not supported");
    EXPECT_STREQ(ErrorText(platformErrorBitmapNotFound), "Bitmap file was not found");
    // "NONE" is the answer for unknown codes, so a valid code that returned it could not be told
    // from an unknown one.
    for (int code = 0; code >= -31; --code) {
        EXPECT_STRNE(ErrorText(code), "NONE") << code;
        EXPECT_GT(std::strlen(ErrorText(code)), 0u) << code;
    }
    // 1 and -32 sit just outside the valid range. INT_MIN matters because negating it to get a
    // table index would overflow.
    for (int code : {1, 100, -32, -1000, INT_MIN, INT_MAX})
        EXPECT_STREQ(ErrorText(code), "NONE") << code;
}

TEST(Errors, LastErrorIsReadOnceAndTheLatestWins)
{
    // Reading clears the store, which drops any error an earlier test in the same process left
    // behind.
    LastErrorCode();
    SetLastError(platformErrorModeNotSupported);
    SetLastError(platformErrorBitmapNotFound);
    // Peeking leaves the code in place, so the read after it still gets the same value; the second
    // read then finds platformOk.
    EXPECT_EQ(PeekLastError(), platformErrorBitmapNotFound);
    EXPECT_EQ(LastErrorCode(), platformErrorBitmapNotFound);
    EXPECT_EQ(LastErrorCode(), platformOk);
}

// A seed is a whole number that fits 32 bits; anything else is named and not used, rather
// than wrapped round into some other seed.
TEST(Settings, SeedIsAWholeNumberWithin32BitsOrNotUsed)
{
    // The complaint is a fragment looked for in the captured standard error, so the rest of the
    // message may change freely.
    struct Case {
        const char* text;
        int taken;
        uint32_t seed;
        const char* complaint;
    };
    // 4294967295 is the largest 32-bit value; one more would wrap to 0, a seed that is itself
    // valid. The 23-digit number is too large even for 64 bits, so overflow while parsing has to
    // be caught as well.
    const Case cases[] = {
        {"0", 1, 0, ""},
        {"428", 1, 428, ""},
        {"4294967295", 1, 4294967295u, ""},
        {"4294967296", 0, 0, "out of range"},
        {"99999999999999999999999", 0, 0, "out of range"},
        {"-1", 0, 0, "out of range"},
        {"12x", 0, 0, "not a number"},
        {"", 0, 0, "not a number"},
    };
    for (const Case& c : cases) {
        ::setenv("VELMORA_SEED", c.text, 1);
        uint32_t seed = 0;
        // GoogleTest allows one capture of standard error at a time, so each pass must fetch its
        // text before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(SeedSetting(&seed), c.taken) << '"' << c.text << '"';
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.taken) {
            EXPECT_EQ(seed, c.seed) << c.text;
            EXPECT_EQ(said, "") << c.text;
        } else {
            EXPECT_NE(said.find(c.complaint), std::string::npos) << '"' << c.text << "\": " << said;
        }
    }
    ::unsetenv("VELMORA_SEED");
    // With the variable unset the call returns 0 and leaves the caller's value alone, so a default
    // set beforehand survives.
    uint32_t seed = 5;
    EXPECT_EQ(SeedSetting(&seed), 0);
    EXPECT_EQ(seed, 5u);
}

TEST(Settings, ComeFromTheEnvironmentAndAreNullWhenUnset)
{
    ::setenv("VELMORA_TEST_SETTING", "42", 1);
    // Stops the test on null, as the string comparison would only report a mismatch and the lookup
    // would already have failed.
    ASSERT_NE(RunSetting("VELMORA_TEST_SETTING"), nullptr);
    EXPECT_STREQ(RunSetting("VELMORA_TEST_SETTING"), "42");
    ::unsetenv("VELMORA_TEST_SETTING");
    EXPECT_EQ(RunSetting("VELMORA_TEST_SETTING"), nullptr);
    // A null name has to be caught before any lookup, since getenv does not accept one.
    EXPECT_EQ(RunSetting(nullptr), nullptr);
    EXPECT_GT(CurrentTimeSeconds(), 1600000000);   // after 2020: a real clock, not 0
}

}   // namespace
