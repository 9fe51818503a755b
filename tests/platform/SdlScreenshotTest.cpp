// SPDX-License-Identifier: MIT
// Screenshots: which folder they go to for each kind of environment, the files written (the
// picture as the player sees it, names that never overwrite), and F12 taking one without
// reaching the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/Keyboard.h"
#include "platform/sdl/Screenshot.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

// SetUp saves these by position and TearDown restores them by the same position, so the order here
// and in saved must agree.
const char* const environmentNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

// A temporary folder standing in for the file system of a player; the environment is saved
// and restored around each test.
class ScreenshotEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ChosenFromTheEnvironment calls SetUp again on the same object for each case. Without
        // this the list would grow and its entries would no longer line up with environmentNames.
        saved.clear();
        for (const char* name : environmentNames) {
            const char* value = std::getenv(name);
            // The flag keeps a variable that was unset apart from one set to an empty string, so
            // TearDown can put back either state.
            saved.push_back(value != nullptr ? std::make_pair(true, std::string(value))
                                             : std::make_pair(false, std::string()));
            unsetenv(name);
        }
        // mkdtemp replaces the six X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/velmora-shots-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        for (size_t i = 0; i < saved.size(); ++i) {
            if (saved[i].first) setenv(environmentNames[i], saved[i].second.c_str(), 1);
            else unsetenv(environmentNames[i]);
        }
        std::string command = "rm -rf '" + root + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    void MakeFolder(const std::string& relative) const
    {
        std::string command = "mkdir -p '" + root + "/" + relative + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // The folder must exist already, since opening the stream does not make one and a failure is
    // not reported. The temporary stream closes at the end of the statement, so the text is in the
    // file on return.
    void WriteFile(const std::string& relative, const std::string& text) const
    {
        std::ofstream(root + "/" + relative, std::ios::binary) << text;
    }
    std::string root;
    std::vector<std::pair<bool, std::string>> saved;
};

using SdlScreenshotFolder = ScreenshotEnvironment;

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty: it would match at every position and the loop
// would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST_F(SdlScreenshotFolder, ChosenFromTheEnvironment)
{
    // Paths are relative to the test's root; "@ROOT@" stands for the root in file contents.
    struct Case {
        const char* name;
        std::string userDirs;     // the contents of user-dirs.dirs; empty: no file
        const char* configHome;   // XDG_CONFIG_HOME; null: unset (the file is in home/.config)
        const char* folders;      // folders that exist, separated by '|'
        const char* home;         // HOME; null: unset; a leading '=' means as it stands
        const char* dataHome;     // XDG_DATA_HOME; same forms as home
        const char* expected;     // null: no folder at all; "~": the password database's home
    };
    // One single line: 1023 filler characters, then the assignment. A reader taking lines in
    // pieces of 1023 characters, as fgets does with a 1024-byte buffer, would see the assignment
    // at the start of its second piece and must not accept it there.
    const std::string overlong = std::string(1023, 'x') + "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // Together the cases fix an order: the pictures folder named in the file if it exists, then
    // Pictures under home, then a data folder, then home itself. The added part differs: Velmora
    // under pictures or home, velmora/screenshots under a data folder. A relative HOME falls back
    // to the password database, but an absolute HOME that does not exist gives no folder at all.
    const Case cases[] = {
        {"pictures under home", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr,
         "home/Bilder|home/Pictures", "home", nullptr, "home/Bilder/Velmora"},
        {"absolute pictures folder", "XDG_PICTURES_DIR=\"@ROOT@/shots\"\n", nullptr,
         "shots|home/Pictures", "home", nullptr, "shots/Velmora"},
        {"pictures folder missing", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr, "home/Pictures",
         "home", nullptr, "home/Pictures/Velmora"},
        {"home switches it off", "XDG_PICTURES_DIR=\"$HOME/\"\n", nullptr, "home/Pictures", "home",
         nullptr, "home/Pictures/Velmora"},
        {"home without slash", "XDG_PICTURES_DIR=\"$HOME\"\n", nullptr, "home/Pictures", "home",
         nullptr, "home/Pictures/Velmora"},
        {"relative value ignored", "XDG_PICTURES_DIR=\"Bilder\"\n", nullptr,
         "home/Bilder|home/Pictures", "home", nullptr, "home/Pictures/Velmora"},
        {"other variables are no $HOME", "XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", nullptr,
         "home/Pictures", "home", nullptr, "home/Pictures/Velmora"},
        {"comments and other keys",
         "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_MUSIC_DIR=\"$HOME/Bilder\"\n", nullptr,
         "home/Bilder|home/Pictures", "home", nullptr, "home/Pictures/Velmora"},
        {"last assignment wins", "XDG_PICTURES_DIR=\"$HOME/A\"\n  XDG_PICTURES_DIR=\"$HOME/B\"\n",
         nullptr, "home/A|home/B", "home", nullptr, "home/B/Velmora"},
        {"escapes and spaces", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\\\ \"\n", nullptr,
         "home/My \"Pics\" \\ |home/Pictures", "home", nullptr, "home/My \"Pics\" \\ /Velmora"},
        {"unclosed quote", "XDG_PICTURES_DIR=\"$HOME/Bilder\n", nullptr,
         "home/Bilder|home/Pictures", "home", nullptr, "home/Pictures/Velmora"},
        {"rest of an overlong line", overlong, nullptr, "home/Bilder|home/Pictures", "home",
         nullptr, "home/Pictures/Velmora"},
        {"XDG_CONFIG_HOME", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "config",
         "home/Bilder|home/Pictures", "home", nullptr, "home/Bilder/Velmora"},
        {"relative XDG_CONFIG_HOME", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "=config",
         "home/Bilder|home/Pictures|config", "home", nullptr, "home/Pictures/Velmora"},
        {"no pictures folder: data home", "", nullptr, "home|data", "home", "data",
         "data/velmora/screenshots"},
        {"data home missing", "", nullptr, "home", "home", "data", "home/Velmora"},
        {"relative data home", "", nullptr, "home|data", "home", "=data", "home/Velmora"},
        {"only home", "", nullptr, "home", "home", nullptr, "home/Velmora"},
        {"data folder under home", "", nullptr, "home/.local/share", "home", nullptr,
         "home/.local/share/velmora/screenshots"},
        {"pictures before the data folder", "", nullptr, "home/Pictures|home/.local/share|data",
         "home", "data", "home/Pictures/Velmora"},
        {"no home", "", nullptr, "data", nullptr, "data", "data/velmora/screenshots"},
        {"relative home", "", nullptr, "home/Pictures", "=home", nullptr, "~"},
        {"home missing", "", nullptr, "", "home", nullptr, nullptr},
        {"nothing: the password database's home", "", nullptr, "", nullptr, nullptr, "~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs an empty root and unset variables. The framework has already run SetUp
        // once and runs TearDown after the loop, so calling them in this order keeps the pairs
        // balanced.
        TearDown();
        SetUp();
        // An empty list yields no folder names, so "home missing" really starts without a home
        // folder.
        std::stringstream folders(c.folders);
        for (std::string folder; std::getline(folders, folder, '|');) MakeFolder(folder);
        // "data" becomes the absolute path root/data, while "=data" is set as the bare relative
        // word "data". Null leaves the variable unset, as SetUp left it.
        auto Set = [&](const char* name, const char* value) {
            if (value == nullptr) return;
            std::string path = value[0] == '=' ? std::string(value + 1) : root + "/" + value;
            setenv(name, path.c_str(), 1);
        };
        Set("HOME", c.home);
        Set("XDG_DATA_HOME", c.dataHome);
        Set("XDG_CONFIG_HOME", c.configHome);
        if (!c.userDirs.empty()) {
            // For "=config" the file is still written under the root, so it is there but the
            // variable's value is relative. MakeFolder("home/.config") also creates home itself,
            // which is why it happens only for cases that have file contents.
            std::string folder = c.configHome != nullptr ? "config" : "home/.config";
            MakeFolder(folder);
            WriteFile(folder + "/user-dirs.dirs", Replace(c.userDirs, "@ROOT@", root));
        }
        char out[maxScreenshotPathLength];
        int found = ScreenshotFolder(out, sizeof out);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, 0);
            EXPECT_STREQ(out, "");
        } else if (std::string(c.expected) == "~") {
            // This is the real account's home, where the test makes no folders. The expected path
            // therefore depends on what exists there, checked in the same order as in the table:
            // Pictures, the data folder, then home.
            const passwd* user = getpwuid(getuid());
            ASSERT_NE(user, nullptr);
            const std::string home = user->pw_dir;
            const std::string pictures = home + "/Pictures";
            const std::string data = home + "/.local/share";
            EXPECT_EQ(found, 1);
            EXPECT_EQ(std::string(out),
                      std::filesystem::is_directory(pictures) ? pictures + "/Velmora"
                      : std::filesystem::is_directory(data)   ? data + "/velmora/screenshots"
                                                              : home + "/Velmora");
        } else {
            EXPECT_EQ(found, 1);
            EXPECT_EQ(std::string(out), root + "/" + c.expected);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The files written
// ---------------------------------------------------------------------------------------------


std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so comparing with the expected text
    // fails for a missing file as well.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Four colours in blocks of 80 x 60, through the palette or as RGB565.
const Rgb blockColours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
// The same colours as blockColours, index by index. Every channel is either all zeros or all ones,
// so widening to 8 bits gives exactly 0 or 255 and the PNG can be compared without tolerance.
constexpr uint16_t blockPixels565[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
constexpr int firstBlockIndex = 40;   // palette entries 40 to 43

// The colour index of a pixel. With shift 1, the pixel at 100, 70 gives (1 + 1 + 1) % 4 = 3, which
// is white. Shifts 0 to 3 differ in every block, so a picture saved from the wrong drawing cannot
// pass.
int Block(int x, int y, int shift) { return (x / 80 + y / 60 + shift) % 4; }

// Draws the blocks into the back buffer of a new mode of the given depth.
void DrawBlocks(int bits, int shift)
{
    ASSERT_TRUE(SetTestMode(bits, 1));
    DrawingSurface* surface = CurrentSurface(TestDisplay());
    ASSERT_NE(surface, nullptr);
    if (bits == 8) {
        // At 8 bits the pixels hold only indices 40 to 43, so their colours have to be set in the
        // palette. At 16 bits the colour is in the pixel itself.
        PaletteEntry entries[4];
        for (int i = 0; i < 4; ++i)
            entries[i] = {blockColours[i].r, blockColours[i].g, blockColours[i].b, 0};
        SetPalette(surface, entries, 4, firstBlockIndex);
        RealizePalette(TestDisplay(), 4, firstBlockIndex, 1);
    }
    for (int y = 0; y < surface->height; ++y) {
        for (int x = 0; x < surface->width; ++x) {
            int block = Block(x, y, shift);
            // Rows are stepped by rowBytes, not by the width, so padding at the end of a row does
            // no harm. A pixel takes bits / 8 bytes, 1 or 2.
            uint8_t* at = surface->pixels + y * surface->rowBytes + x * (bits / 8);
            // memcpy writes the 16-bit pixel through a byte pointer without relying on alignment
            // or on a pointer cast.
            if (bits == 8) *at = static_cast<uint8_t>(firstBlockIndex + block);
            else std::memcpy(at, &blockPixels565[block], sizeof(uint16_t));
        }
    }
}

// The size is checked before any pixel is read, so the indexing below matches the picture. Wrong
// pixels are counted and reported once, instead of up to 307200 separate failures.
void ExpectBlocks(const std::string& path, int shift)
{
    int width = 0, height = 0;
    std::vector<Rgb> pixels = ReadPng(path, &width, &height);
    ASSERT_EQ(width, 640) << path;
    ASSERT_EQ(height, 480) << path;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            wrong += pixels[y * width + x] == blockColours[Block(x, y, shift)] ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0) << path;
}

// Local time in the form used in the file names: 8 digits, a dash and 6 digits, as the pattern in
// the naming test expects.
std::string Stamp(std::time_t when)
{
    std::tm local;
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

class SdlScreenshotFiles : public ScreenshotEnvironment {
protected:
    void SetUp() override
    {
        // The base comes first: it makes the root and unsets HOME, which is then pointed into that
        // root.
        ScreenshotEnvironment::SetUp();
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        ClearRunSettings();
        MakeFolder("home/Pictures");
        setenv("HOME", (root + "/home").c_str(), 1);
        // Pictures exists under home, so this is the folder the choice must give. It is not
        // created here, so tests that do not make it themselves also need the screenshot code to
        // create it.
        shots = root + "/home/Pictures/Velmora";
    }
    void TearDown() override
    {
        // Screenshots still under way have to end before the base removes the folder they are
        // written to.
        FinishScreenshots();
        ClearRunSettings();
        ScreenshotEnvironment::TearDown();
    }
    std::string shots;
};

// Each depth as the player sees it; a name already taken in this second or the next is never
// overwritten, and each screenshot keeps its own picture.
TEST_F(SdlScreenshotFiles, PicturesAsShownAndNamesThatNeverOverwrite)
{
    MakeFolder("home/Pictures/Velmora");
    std::time_t now = std::time(nullptr);
    // Two names are occupied because the clock may move on to the next second between this reading
    // and the first screenshot.
    const std::string taken[] = {shots + "/velmora-" + Stamp(now) + ".png",
                                 shots + "/velmora-" + Stamp(now + 1) + ".png"};
    // WriteFile puts the root in front of its path, so the root and the slash after it are cut off
    // here.
    for (const std::string& path : taken) WriteFile(path.substr(root.size() + 1), "not ours");

    struct Case {
        int bits;
        int shift;
    };
    const Case cases[] = {{8, 0}, {16, 1}, {8, 2}};
    std::vector<std::string> paths;
    const std::regex name(".*/velmora-[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.png");
    for (const Case& c : cases) {
        DrawBlocks(c.bits, c.shift);
        ASSERT_EQ(TakeScreenshot(), 1);
        // The path is asked for only after the writing has been finished.
        FinishScreenshots();
        std::string path = LastScreenshotPath();
        ASSERT_FALSE(path.empty()) << c.bits << " bits";
        EXPECT_EQ(path.rfind(shots + "/", 0), 0u) << path;
        EXPECT_TRUE(std::regex_match(path, name)) << path;
        paths.push_back(path);
    }
    // The pictures are checked after all three were taken, so a later screenshot that replaced an
    // earlier file would show up as wrong blocks.
    for (size_t i = 0; i < paths.size(); ++i) {
        ExpectBlocks(paths[i], cases[i].shift);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(paths[i], paths[j]);
    }
    for (const std::string& path : taken) EXPECT_EQ(ReadBytes(path), "not ours") << path;
}

// F12 from the keyboard takes a screenshot in the event poll and is not a key of the game; the
// key after it is.
std::vector<int> keysSeen;
void LogKey(const Event* event)
{
    // The shift binds tighter than the mask: the message is moved down first and then cut to the
    // scan code.
    keysSeen.push_back(static_cast<int>(event->message >> scanCodeShift & scanCodeMask));
}

void PushKey(SDL_Scancode key, bool down)
{
    // Zeroed first, so the event carries no modifiers and no repeat flag.
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST_F(SdlScreenshotFiles, F12TakesAScreenshotAndIsNoKeyOfTheGame)
{
    DrawBlocks(16, 3);
    keysSeen.clear();
    ReleaseAllKeys();
    RegisterKeyDownCallback(LogKey);
    // Both presses are queued before the loop starts. The A behind F12 shows that the callback
    // does work, so the absence of F12 from keysSeen means something.
    PushKey(SDL_SCANCODE_F12, true);
    PushKey(SDL_SCANCODE_A, true);
    setenv("VELMORA_FRAMES", "1", 1);
    RunMainLoop(TestDisplay());
    FinishScreenshots();
    EXPECT_EQ(keysSeen, std::vector<int>{scanA});
    EXPECT_EQ(IsKeyDown(88), 0) << "F12 is not in the key-down table";
    std::string path = LastScreenshotPath();
    ASSERT_FALSE(path.empty());
    ExpectBlocks(path, 3);
    PushKey(SDL_SCANCODE_F12, false);
    PushKey(SDL_SCANCODE_A, false);
}

// Presses in quick succession are all written, each with its own picture, in their order.
TEST_F(SdlScreenshotFiles, PressesWhileOneIsBeingWrittenAreKept)
{
    std::vector<std::string> said;
    // LastScreenshotPath gives a single path, so the paths of all three presses are taken from the
    // messages on stderr, which also show their order.
    testing::internal::CaptureStderr();
    for (int shift = 0; shift < 3; ++shift) {
        // The next round draws other blocks with no FinishScreenshots in between, so each press
        // must have its own copy of the picture by the time TakeScreenshot returns.
        DrawBlocks(16, shift);
        EXPECT_EQ(TakeScreenshot(), 1) << "press " << shift;
    }
    // Finished before the capture ends, or the messages of late screenshots would be missing from
    // it.
    FinishScreenshots();
    std::stringstream lines(testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(lines, line);) said.push_back(line);
    // Exactly one line for each press; any other output on stderr fails here too. It also guards
    // the indexing below.
    ASSERT_EQ(said.size(), 3u);
    for (int shift = 0; shift < 3; ++shift) {
        ASSERT_EQ(said[shift].rfind("screenshot: " + shots + "/", 0), 0u) << said[shift];
        ExpectBlocks(said[shift].substr(std::string("screenshot: ").size()), shift);
    }
}

// A user-dirs.dirs that is a FIFO nobody writes to is passed over, not waited on for ever.
TEST_F(SdlScreenshotFiles, AFifoInThePlaceOfTheFoldersFileIsPassedOver)
{
    MakeFolder("home/.config");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, so a plain
    // open would hang this test.
    ASSERT_EQ(mkfifo((root + "/home/.config/user-dirs.dirs").c_str(), 0644), 0);
    DrawBlocks(8, 1);
    EXPECT_EQ(TakeScreenshot(), 1);
    FinishScreenshots();
    std::string path = LastScreenshotPath();
    // With no usable folders file the choice falls back to Pictures under home.
    ASSERT_EQ(path.rfind(shots + "/", 0), 0u) << path;
    ExpectBlocks(path, 1);
}

// A folder that cannot be written: a message, no file, and the game goes on.
TEST_F(SdlScreenshotFiles, UnwritableFolder)
{
    // Folders cannot be created in /proc even by root, whereas permission bits on an ordinary
    // folder would not stop a test run as root.
    setenv("HOME", "/proc", 1);
    DrawBlocks(8, 0);
    // The press is still accepted with 1; that nothing was written shows only afterwards, in the
    // empty path. A path from an earlier screenshot must not remain there either.
    EXPECT_EQ(TakeScreenshot(), 1);
    FinishScreenshots();
    EXPECT_STREQ(LastScreenshotPath(), "");
}

}   // namespace
