// SPDX-License-Identifier: MIT
// The player's settings file: what each kind of file gives and reports, the printed defaults
// read back, and the settings as the keyboard and the mouse apply them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/Keyboard.h"
#include "platform/sdl/Mouse.h"
#include "platform/sdl/PlayerSettings.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

// Text written to a FILE*, for the reports and the printed file.
struct CapturedText {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&text, &size);
    std::string Take()
    {
        std::fclose(file);
        std::string result(text, size);
        std::free(text);
        return result;
    }
};

bool SameSettings(const PlayerSettings& a, const PlayerSettings& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string TempFolder()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("velmora-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

struct FileCase {
    const char* name;
    const char* text;   // null: no file at all
    int problems;
    std::vector<const char*> reported;   // each must appear in the report
    PlayerSettings (*expected)();
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

PlayerSettings Defaults() { return DefaultPlayerSettings(); }

PlayerSettings WindowQuietSlowInverted()
{
    PlayerSettings s = DefaultPlayerSettings();
    s.fullScreen = 0;
    s.windowScale = 2;
    s.integerScale = 1;
    s.vsync = 0;
    s.volume = 40;
    s.mute = 1;
    s.mouseSensitivity = 250;
    s.invertMouseY = 1;
    s.resolutionWidth = 1280;
    s.resolutionHeight = 720;
    s.farView = 1;
    return s;
}

PlayerSettings DesktopFar()
{
    PlayerSettings s = DefaultPlayerSettings();
    s.resolutionWidth = desktopResolution;
    s.resolutionHeight = desktopResolution;
    s.farView = 1;
    return s;
}

PlayerSettings Widescreen()
{
    PlayerSettings s = DefaultPlayerSettings();
    s.resolutionWidth = 2560;
    s.resolutionHeight = 1080;
    return s;
}

PlayerSettings VolumeSeventy()
{
    PlayerSettings s = DefaultPlayerSettings();
    s.volume = 70;
    return s;
}

PlayerSettings WasdDriving()
{
    PlayerSettings s = DefaultPlayerSettings();
    s.keys[actionFaster] = SDL_SCANCODE_W;
    s.keys[actionSlower] = SDL_SCANCODE_S;
    s.keys[actionTurnLeft] = SDL_SCANCODE_A;   // taken from pitch up, which has no key now
    s.keys[actionPitchUp] = noKey;
    s.keys[actionTurnRight] = SDL_SCANCODE_KP_6;
    return s;
}

// Up taken from faster, which had it only by default.
PlayerSettings RiseOnUp()
{
    PlayerSettings s = DefaultPlayerSettings();
    s.keys[actionRise] = SDL_SCANCODE_UP;
    s.keys[actionFaster] = noKey;
    return s;
}

PlayerSettings SelectOnEscape()
{
    PlayerSettings s = DefaultPlayerSettings();
    s.keys[actionSelect] = SDL_SCANCODE_ESCAPE;
    s.keys[actionBack] = noKey;
    return s;
}

PlayerSettings SelectOnEscapeBackOnQ()
{
    PlayerSettings s = SelectOnEscape();
    s.keys[actionBack] = SDL_SCANCODE_Q;
    return s;
}

const FileCase fileCases[] = {
    {"missingFile", nullptr, 0, {}, Defaults},
    {"emptyFile", "", 0, {}, Defaults},
    {"everySetting",
     "# mine\n"
     "fullscreen = no\n"
     "  window_scale=2   # twice the size\n"
     "integer_scale = Yes\r\n"
     "vsync = off\n"
     "\n"
     "volume = 40\n"
     "mute = true\n"
     "mouse_sensitivity = 250\n"
     "resolution = 1280x720\n"
     "view_distance = far\n"
     "mouse_invert_y = 1",   // no newline at the end
     0,
     {},
     WindowQuietSlowInverted},
    {"unknownKeysAndJunk",
     "volume = 70\n"
     "colour = blue\n"
     "Volume = 10\n"
     "just words\n"
     "= 5\n"
     "mute =\n",
     5,
     {"velmora.conf:2: colour = blue: unknown setting",
      "velmora.conf:3:", "velmora.conf:4:", "velmora.conf:5:", "velmora.conf:6:"},
     VolumeSeventy},
    {"badValues",
     "volume = 70\n"
     "volume = 101\n"
     "volume = -1\n"
     "volume = 50%\n"
     "window_scale = 9\n"
     "mouse_sensitivity = 5\n"
     "fullscreen = maybe\n"
     "vsync = 2\n",
     7,
     {":2: volume: 101 is not a whole number from 0 to 100; ignored",
      ":5: window_scale: 9 is not a whole number from 0 to 8; ignored",
      ":7: fullscreen: maybe is not yes or no; ignored"},
     VolumeSeventy},
    {"desktopAndFar", "resolution = Desktop\nview_distance = FAR\n", 0, {}, DesktopFar},
    {"badResolutions",
     "resolution = 2560x1080\n"
     "resolution = 7681x4320\n"
     "resolution = 7680x4321\n"
     "resolution = 319x240\n"
     "resolution = 1920 x 1080\n"
     "resolution = 1920x1080p\n"
     "resolution = wide\n"
     "view_distance = near\n",
     7,
     {":2: resolution: 7681x4320 is not 640x480, desktop or WIDTHxHEIGHT",
      ":4: resolution: 319x240 is not", ":7: resolution: wide is not",
      ":8: view_distance: near is not designed or far; ignored"},
     Widescreen},
    {"remappedKeys",
     "key_faster = W\n"
     "key_slower = s\n"
     "key_turn_left = A\n"
     "key_turn_right = Keypad 6\n",
     1,
     {"velmora.conf:3: key_pitch_up now has no key\n"},
     WasdDriving},
    {"badKeys",
     "key_faster = Hyperdrive\n"
     "key_slower = F12\n"
     "key_rise = Up\n"
     "key_sink = Up\n"
     "key_back = Escape\n",
     4,
     {":1: key_faster = Hyperdrive: not a key", ":2: key_slower = F12:",
      ":4: key_sink = Up: key already set", ":3: key_faster now has no key"},
     RiseOnUp},
    // Esc taken from the way back: nothing leaves a race or reaches the exit screen now.
    {"backWithoutKey",
     "key_select = Escape\n",
     1,
     {"velmora.conf:1: key_back now has no key"},
     SelectOnEscape},
    {"keyTakenThenGiven", "key_select = Escape\nkey_back = Q\n", 0, {}, SelectOnEscapeBackOnQ},
    // A byte-order mark, a lone CR and CR LF end nothing but their lines.
    {"byteOrderMarkAndLineEnds",
     "\xEF\xBB\xBFvolume = 70\rcolour = red\r\nvolume = 101",
     2,
     {"velmora.conf:2: colour = red: unknown setting",
      "velmora.conf:3: volume: 101 is not a whole number"},
     VolumeSeventy},
};

class SettingsFiles : public testing::TestWithParam<FileCase> {};

TEST_P(SettingsFiles, GiveTheirSettingsAndReportTheirBadLines)
{
    const FileCase& c = GetParam();
    std::string path = TempFolder() + "/velmora.conf";
    std::filesystem::remove(path);
    if (c.text != nullptr) std::ofstream(path, std::ios::binary) << c.text;
    PlayerSettings settings = DefaultPlayerSettings();
    CapturedText report;
    int problems = ReadSettingsFile(path.c_str(), &settings, report.file);
    std::string reported = report.Take();
    EXPECT_EQ(problems, c.problems) << reported;
    for (const char* text : c.reported)
        EXPECT_NE(reported.find(text), std::string::npos) << text << "\n" << reported;
    if (c.problems == 0) {
        EXPECT_EQ(reported, "");
    }
    EXPECT_TRUE(SameSettings(settings, c.expected()));
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFiles, testing::ValuesIn(fileCases),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             return info.param.name;
                         });

// A NUL byte inside a line refuses the line (the text after it would otherwise be lost
// unseen); a line over the limit is shown by its start, so the player can find it.
TEST(SettingsFile, NulAndOverlongLinesAreRefusedVisibly)
{
    const char start[] = "volume = 70\nmute = yes\0 # muted\n";
    const std::string text = std::string(start, sizeof start - 1) +
                             "key_faster = " + std::string(300, 'W') + "\n";
    PlayerSettings settings = DefaultPlayerSettings();
    CapturedText report;
    EXPECT_EQ(ParseSettingsText(text.data(), text.size(), "velmora.conf", &settings, report.file),
              2);
    const std::string reported = report.Take();
    EXPECT_NE(reported.find("velmora.conf:2: line 2: NUL character; ignored"), std::string::npos)
        << reported;
    EXPECT_NE(reported.find("velmora.conf:3: key_faster = WWWW"), std::string::npos) << reported;
    EXPECT_NE(reported.find("...: line too long; ignored"), std::string::npos) << reported;
    EXPECT_TRUE(SameSettings(settings, VolumeSeventy()));
}

// A folder where the file should be is reported, and changes nothing.
TEST(SettingsFile, AFolderInItsPlaceIsReported)
{
    std::string path = TempFolder() + "/folder.conf";
    std::filesystem::create_directories(path);
    PlayerSettings settings = DefaultPlayerSettings();
    CapturedText report;
    EXPECT_EQ(ReadSettingsFile(path.c_str(), &settings, report.file), 1);
    EXPECT_NE(report.Take().find("folder.conf: cannot read"), std::string::npos);
    EXPECT_TRUE(SameSettings(settings, DefaultPlayerSettings()));
}

// The printed defaults, read back over settings that differ everywhere, restore every default
// without a single report; and every setting is in the printed file.
TEST(SettingsFile, PrintedDefaultsReadBackAsTheDefaults)
{
    CapturedText printed;
    WriteSettingsFile(printed.file, DefaultPlayerSettings());
    std::string text = printed.Take();
    PlayerSettings settings = WindowQuietSlowInverted();
    for (int action = 0; action < keyActionCount; ++action)
        settings.keys[action] = SDL_SCANCODE_F1 + action;
    CapturedText report;
    EXPECT_EQ(ParseSettingsText(text.data(), text.size(), "printed", &settings, report.file), 0);
    EXPECT_EQ(report.Take(), "");
    EXPECT_TRUE(SameSettings(settings, DefaultPlayerSettings())) << text;
    for (const char* key :
         {"fullscreen =", "window_scale =", "integer_scale =", "vsync =", "volume =", "mute =",
          "mouse_sensitivity =", "mouse_invert_y =", "resolution = 640x480",
          "view_distance = designed", "key_faster ", "key_back "}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
}

TEST(SettingsFile, PathFollowsXdgConfigHomeElseHome)
{
    struct PathCase {
        const char* configHome;   // null: unset
        const char* home;
        const char* expected;
    };
    const PathCase cases[] = {
        {"/cfg", "/home/p", "/cfg/velmora/velmora.conf"},
        {nullptr, "/home/p", "/home/p/.config/velmora/velmora.conf"},
        {"relative/cfg", "/home/p", "/home/p/.config/velmora/velmora.conf"},   // not valid: ignored
        {"", "/home/p", "/home/p/.config/velmora/velmora.conf"},
    };
    std::string savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const PathCase& c : cases) {
        if (c.configHome != nullptr) setenv("XDG_CONFIG_HOME", c.configHome, 1);
        else unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", c.home, 1);
        char path[256];
        ASSERT_EQ(SettingsFilePath(path, sizeof path), 1);
        EXPECT_STREQ(path, c.expected);
    }
    char tiny[8];
    EXPECT_EQ(SettingsFilePath(tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "");
    setenv("HOME", savedHome.c_str(), 1);
    if (savedConfig.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

// ---------------------------------------------------------------------------------------------
// The settings applied: keys and the mouse
// ---------------------------------------------------------------------------------------------

std::vector<uint32_t> keyCodes;
void LogKey(const Event* event)
{
    keyCodes.push_back((event->message >> scanCodeShift) & scanCodeMask);
}

class AppliedSettings : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        ReleaseAllKeys();
        RegisterKeyDownCallback(LogKey);
        keyCodes.clear();
    }
    void TearDown() override
    {
        ApplyPlayerSettings(DefaultPlayerSettings());
        ReleaseAllKeys();
    }
};

// A remapped key gives the designed code of its action, down and up; the key that gave up the
// action to it gives its own code again, and an unbound key its own code.
TEST_F(AppliedSettings, RemappedKeysGiveTheDesignedCodes)
{
    PlayerSettings settings = DefaultPlayerSettings();
    settings.keys[actionFaster] = SDL_SCANCODE_W;
    settings.keys[actionTurnLeft] = SDL_SCANCODE_A;
    settings.keys[actionPitchUp] = SDL_SCANCODE_Q;
    ApplyPlayerSettings(settings);

    struct KeyCase {
        int key;
        int code;
    };
    const KeyCase cases[] = {
        {SDL_SCANCODE_W, scanUp}, {SDL_SCANCODE_A, scanLeft},
        {SDL_SCANCODE_Q, scanA},  {SDL_SCANCODE_UP, scanUp},
        {SDL_SCANCODE_Z, scanZ},  {SDL_SCANCODE_E, PcScanCode(SDL_SCANCODE_E)},
    };
    for (const KeyCase& c : cases) {
        keyCodes.clear();
        HandleSdlKey(c.key, 0, 1, 0, 0);
        EXPECT_EQ(IsKeyDown(c.code), 1) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.key));
        HandleSdlKey(c.key, 0, 0, 0, 0);
        EXPECT_EQ(IsKeyDown(c.code), 0) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.key));
        ASSERT_EQ(keyCodes.size(), 1u);
        EXPECT_EQ(keyCodes[0], static_cast<uint32_t>(c.code));
    }
}

// A binding changed while a key is held: its release still lets go of the code it gave.
TEST_F(AppliedSettings, ReleaseFollowsTheCodeTheKeyGaveWhenItWentDown)
{
    PlayerSettings settings = DefaultPlayerSettings();
    settings.keys[actionFaster] = SDL_SCANCODE_W;
    ApplyPlayerSettings(settings);
    HandleSdlKey(SDL_SCANCODE_W, 0, 1, 0, 0);
    ApplyPlayerSettings(DefaultPlayerSettings());
    HandleSdlKey(SDL_SCANCODE_W, 0, 0, 0, 0);
    EXPECT_EQ(IsKeyDown(scanUp), 0);
}

int32_t CursorX()
{
    int32_t x = 0, y = 0;
    GetCursorPosition(&x, &y);
    return x;
}

int32_t CursorY()
{
    int32_t x = 0, y = 0;
    GetCursorPosition(&x, &y);
    return y;
}

// Sensitivity scales the real mouse's motion and keeps the fractions; inversion turns the
// vertical motion round; scripted and virtual motion are taken as they are.
TEST_F(AppliedSettings, MouseSensitivityAndInversion)
{
    ASSERT_TRUE(SetTestMode(8, 0));
    struct MotionCase {
        int32_t sensitivity, invert;
        std::vector<int32_t> moves;   // dx = dy = each, one after the other
        int32_t dx, dy;               // where the cursor ends, from the centre
    };
    const MotionCase cases[] = {
        {100, 0, {7, -3}, 4, 4},
        {250, 0, {2, 2}, 10, 10},
        {50, 0, {1, 1, 1}, 1, 1},   // halves add up: one whole pixel, a half kept
        {50, 0, {1}, 1, 1},         // the kept half completes the next pixel
        {100, 1, {5}, 5, -5},
        {10, 1, {30}, 3, -3},
        {50, 0, {-1, -1, -1}, -1, -1},
    };
    for (const MotionCase& c : cases) {
        PlayerSettings settings = DefaultPlayerSettings();
        settings.mouseSensitivity = c.sensitivity;
        settings.invertMouseY = c.invert;
        ApplyPlayerSettings(settings);
        SetCursorPosition(320, 240);
        for (int32_t move : c.moves) MoveCursorByMouse(move, move);
        EXPECT_EQ(CursorX() - 320, c.dx) << "sensitivity " << c.sensitivity;
        EXPECT_EQ(CursorY() - 240, c.dy) << "sensitivity " << c.sensitivity;
    }
    PlayerSettings settings = DefaultPlayerSettings();
    settings.mouseSensitivity = 300;
    settings.invertMouseY = 1;
    ApplyPlayerSettings(settings);
    SetCursorPosition(320, 240);
    AddVirtualMouseMotion(4, 4);
    EXPECT_EQ(CursorX(), 324);
    EXPECT_EQ(CursorY(), 244);
}

}   // namespace
