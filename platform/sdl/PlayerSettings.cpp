// SPDX-License-Identifier: MIT
// The player's settings file (see PlayerSettings.h): its keys, reading it, and the defaults.
#include "platform/sdl/PlayerSettings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Features.h"
#include "platform/sdl/SdlState.h"
#include "platform/sdl/Sound.h"

PlayerSettings playerSettings = DefaultPlayerSettings();

namespace {

constexpr size_t maxSettingsFileBytes = 64 * 1024;
constexpr size_t settingsPathCapacity = 4096;
constexpr size_t maxLineLength = 256;
constexpr const char* settingsFolder = "/velmora/velmora.conf";
constexpr const char* defaultConfigFolder = "/.config";

enum SettingKind {
    settingYesNo,
    settingNumber,
    settingWord,
    settingResolution,
    settingViewDistance
};

// A setting of the file other than the keys: its name, what its value is, and where it goes.
struct FileSetting {
    const char* name;
    SettingKind kind;
    int32_t PlayerSettings::*field;
    int32_t low, high;                    // settingNumber: the range
    const char* comment;                  // the line above it in a printed file
    const char* const* words = nullptr;   // settingWord: the words of values 0, 1, ...
};

// The words of the hud setting, by value.
constexpr const char* hudWords[] = {"classic", "race", nullptr};

// The key of each action as designed, with the PC scan code the action is known by.
struct ActionKey {
    const char* name;
    int32_t designedKey;   // SDL scancode
    int32_t pcCode;
    const char* comment;
};

constexpr ActionKey actionKeys[keyActionCount] = {
    {"key_faster", SDL_SCANCODE_UP, scanUp, "faster; also up in the menus"},
    {"key_slower", SDL_SCANCODE_DOWN, scanDown, "slower and reverse; also down in the menus"},
    {"key_turn_left", SDL_SCANCODE_LEFT, scanLeft, "turn left; also the previous vehicle"},
    {"key_turn_right", SDL_SCANCODE_RIGHT, scanRight, "turn right; also the next vehicle"},
    {"key_pitch_up", SDL_SCANCODE_A, scanA, "pitch up"},
    {"key_pitch_down", SDL_SCANCODE_Z, scanZ, "pitch down"},
    {"key_roll_left", SDL_SCANCODE_N, scanN, "roll left"},
    {"key_roll_right", SDL_SCANCODE_M, scanM, "roll right"},
    {"key_rise", SDL_SCANCODE_D, scanD, "rise"},
    {"key_sink", SDL_SCANCODE_C, scanC, "sink"},
    {"key_select", SDL_SCANCODE_RETURN, scanEnter, "take the menu entry, start the race"},
    {"key_back", SDL_SCANCODE_ESCAPE, scanEsc, "back to the menu; in the menu, the exit screen"},
    {"key_pause", SDL_SCANCODE_PAUSE, scanP, "pause and go on in a race (P pauses too)"},
};

constexpr FileSetting fileSettings[] = {
    {"fullscreen", settingYesNo, &PlayerSettings::fullScreen, 0, 1,
     "yes: the game fills the screen; no: it plays in a window (Alt+Enter switches either way;\n"
     "# --fullscreen and --window win over this line)"},
    {"window_scale", settingNumber, &PlayerSettings::windowScale, 0, maxWindowScale,
     "The window's size in multiples of 640 x 480, 1 to 8; 0: the largest that fits the desktop"},
    {"integer_scale", settingYesNo, &PlayerSettings::integerScale, 0, 1,
     "yes: full screen scales the picture by whole factors only, in a black frame, so that every\n"
     "# pixel is as wide as the next (VELMORA_INTEGER_SCALE, when set, wins over this line)"},
    {"vsync", settingYesNo, &PlayerSettings::vsync, 0, 1,
     "yes: frames are shown in step with the display's refresh, so they never tear"},
    {"volume", settingNumber, &PlayerSettings::volume, 0, maxVolume,
     "Sound volume in percent, 0 to 100"},
    {"mute", settingYesNo, &PlayerSettings::mute, 0, 1, "yes: no sound"},
    {"mouse_sensitivity", settingNumber, &PlayerSettings::mouseSensitivity, minMouseSensitivity,
     maxMouseSensitivity, "Mouse steering in percent of the game's own rate, 10 to 1000"},
    {"mouse_invert_y", settingYesNo, &PlayerSettings::invertMouseY, 0, 1,
     "yes: pushing the mouse away pitches down, pulling it pitches up"},
    {"resolution", settingResolution, &PlayerSettings::resolutionWidth, 0, 0,
     "The size the race and the vehicle selection are drawn at: 640x480 (the game as designed,\n"
     "# scaled to the screen), desktop (the display's own size full screen, the window's size in\n"
     "# a window) or WIDTHxHEIGHT from 320x240 to 7680x4320. Wider than 4:3 shows more at the\n"
     "# sides; the picture screens stay 640 x 480 pictures"},
    {"view_distance", settingViewDistance, &PlayerSettings::farView, 0, 1,
     "designed: the race shows the track pieces the game was designed to show; far: also the\n"
     "# pieces beyond them, so the track runs on ahead"},
    {"interpolate", settingYesNo, &PlayerSettings::interpolate, 0, 1,
     "yes: on a display faster than the game's 30 passes a second, the frames between passes show\n"
     "# the view moving smoothly; no: each pass is shown until the next (VELMORA_INTERPOLATE=0 "
     "also)"},
    {"hud", settingWord, &PlayerSettings::raceHud, 0, 1,
     "race: the race shows the level, your place among the seven, the race clock and your best\n"
     "# time for the level and vehicle (and keeps best times); classic: the two bars only",
     hudWords},
    {"best_times", settingYesNo, &PlayerSettings::bestTimes, 0, 1,
     "yes: your best time per level and vehicle is kept in $XDG_DATA_HOME/velmora/ (else\n"
     "# ~/.local/share/velmora/) and the times of a game are printed at its end; hud = race keeps\n"
     "# them too"},
    {"ghost", settingYesNo, &PlayerSettings::ghost, 0, 1,
     "yes: a ghost of your best run of a level races with you (it needs best times kept)"},
};

constexpr const char* settingsFileHeader =
    "# Velmora settings: copy this file to $XDG_CONFIG_HOME/velmora/velmora.conf (usually\n"
    "# ~/.config/velmora/velmora.conf) and change what you like. `key = value` lines; `#` starts "
    "a\n"
    "# comment. The game only reads this file. Every value below is the default: a line left out\n"
    "# keeps it. An unknown key or a bad value is reported with its line when the game starts,\n"
    "# and the line is skipped.\n";

// What a key setting's value is, for the printed file.
constexpr const char* keysComment =
    "Keys, one per action, by the names SDL gives them (\"Up\", \"W\", \"Space\", \"Keypad 8\",\n"
    "# \"Left Shift\", ...; case does not matter). A key set here takes over the action; the key\n"
    "# it replaces still does what it does by nature (the arrows and the keypad arrows stay\n"
    "# arrows). F12 takes screenshots and cannot be set.";

// Shown of a line that is too long: its start, so the player finds it.
constexpr int longLineShownLength = 40;
constexpr int reasonCapacity = 96;
constexpr unsigned char byteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The state of one file's reading: the settings so far, which actions the file bound, and the
// line at which an action lost its key to another (0: it has not).
struct SettingsReader {
    PlayerSettings* settings;
    uint32_t actionsBound;   // bit per KeyAction
    int lineNumber;
    int keyLostAt[keyActionCount];
    char reason[reasonCapacity];   // a fault's text made for its line
    const char* shownKey;          // set with reason: the line's key is shown, not the line
};

struct YesNoWord {
    const char* text;
    int32_t value;
};
constexpr YesNoWord yesNoWords[] = {
    {"yes", 1}, {"no", 0}, {"true", 1}, {"false", 0}, {"on", 1}, {"off", 0}, {"1", 1}, {"0", 0},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line without its comment and without blanks at either end, in out.
void TrimLine(const char* line, size_t length, char* out)
{
    size_t end = 0;
    while (end < length && line[end] != '#') ++end;
    size_t start = 0;
    while (start < end && IsBlank(line[start])) ++start;
    while (end > start && IsBlank(line[end - 1])) --end;
    std::memcpy(out, line + start, end - start);
    out[end - start] = '\0';
}

// Splits "key = value" in place; false when there is no '=' or either side is empty.
bool SplitAssignment(char* line, char** key, char** value)
{
    char* equals = std::strchr(line, '=');
    if (equals == nullptr) return false;
    char* keyEnd = equals;
    while (keyEnd > line && IsBlank(keyEnd[-1])) --keyEnd;
    *keyEnd = '\0';
    char* valueStart = equals + 1;
    while (IsBlank(*valueStart)) ++valueStart;
    *key = line;
    *value = valueStart;
    return line[0] != '\0' && valueStart[0] != '\0';
}

bool ParseYesNo(const char* text, int32_t* value)
{
    for (const YesNoWord& word : yesNoWords) {
        if (SDL_strcasecmp(text, word.text) == 0) {
            *value = word.value;
            return true;
        }
    }
    return false;
}

bool ParseWord(const char* text, const char* const* words, int32_t* value)
{
    for (int32_t i = 0; words != nullptr && words[i] != nullptr; ++i) {
        if (SDL_strcasecmp(text, words[i]) == 0) {
            *value = i;
            return true;
        }
    }
    return false;
}

bool ParseNumber(const char* text, int32_t low, int32_t high, int32_t* value)
{
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high) return false;
    *value = static_cast<int32_t>(number);
    return true;
}

// A key the game can see: it has a PC scan code, and it is not the platform's own (F12 takes
// screenshots and never reaches the game).
bool ParseKey(const char* text, int32_t* value)
{
    SDL_Scancode key = SDL_GetScancodeFromName(text);
    if (key == SDL_SCANCODE_UNKNOWN || key == SDL_SCANCODE_F12 || PcScanCode(key) == 0)
        return false;
    *value = key;
    return true;
}

// The action other than action that key is bound to; -1 if none.
int ActionHoldingKey(const PlayerSettings& settings, int32_t key, int action)
{
    for (int other = 0; other < keyActionCount; ++other) {
        if (other != action && settings.keys[other] == key) return other;
    }
    return -1;
}

// A key bound by the file takes the action; an action that only had it by default is left
// without a key of its own. Two actions the file binds to one key: the second is refused.
const char* BindActionKey(int action, const char* value, SettingsReader* reader)
{
    int32_t key = 0;
    if (!ParseKey(value, &key)) return "not a key the game can use";
    PlayerSettings* settings = reader->settings;
    int holder = ActionHoldingKey(*settings, key, action);
    if (holder >= 0 && (reader->actionsBound & (1u << holder)) != 0)
        return "key already set for another action";
    if (holder >= 0) {
        settings->keys[holder] = noKey;
        reader->keyLostAt[holder] = reader->lineNumber;
    }
    settings->keys[action] = key;
    reader->actionsBound |= 1u << action;
    return nullptr;
}

// "640x480", "desktop" or "WxH" within the allowed sizes.
bool ParseResolution(const char* text, PlayerSettings* settings)
{
    if (SDL_strcasecmp(text, "desktop") == 0) {
        settings->resolutionWidth = desktopResolution;
        settings->resolutionHeight = desktopResolution;
        return true;
    }
    char* end = nullptr;
    const long width = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* heightText = end + 1;
    const long height = std::strtol(heightText, &end, 10);
    if (end == heightText || *end != '\0' || width < minResolutionWidth ||
        width > maxResolutionWidth || height < minResolutionHeight ||
        height > maxResolutionHeight) {
        return false;
    }
    settings->resolutionWidth = static_cast<int32_t>(width);
    settings->resolutionHeight = static_cast<int32_t>(height);
    return true;
}

bool ParseViewDistance(const char* text, int32_t* value)
{
    if (SDL_strcasecmp(text, "designed") == 0) *value = 0;
    else if (SDL_strcasecmp(text, "far") == 0) *value = 1;
    else return false;
    return true;
}

// A bad value is told with the key and what the value must be ("window_scale: 12 is not a
// whole number from 0 to 8").
const char* SetValue(const FileSetting& setting, const char* value, SettingsReader* reader)
{
    if (setting.kind == settingResolution || setting.kind == settingViewDistance) {
        const bool resolution = setting.kind == settingResolution;
        if (resolution ? ParseResolution(value, reader->settings)
                       : ParseViewDistance(value, &(reader->settings->*setting.field))) {
            return nullptr;
        }
        std::snprintf(reader->reason, sizeof reader->reason, "%s is not %s", value,
                      resolution ? "640x480, desktop or WIDTHxHEIGHT from 320x240 to 7680x4320"
                                 : "designed or far");
        reader->shownKey = setting.name;
        return reader->reason;
    }
    int32_t number = 0;
    bool valid = setting.kind == settingYesNo ? ParseYesNo(value, &number)
                 : setting.kind == settingWord
                     ? ParseWord(value, setting.words, &number)
                     : ParseNumber(value, setting.low, setting.high, &number);
    if (!valid) {
        if (setting.kind == settingYesNo)
            std::snprintf(reader->reason, sizeof reader->reason, "%s is not yes or no", value);
        else if (setting.kind == settingWord)
            std::snprintf(reader->reason, sizeof reader->reason, "%s is not %s or %s", value,
                          setting.words[0], setting.words[1]);
        else
            std::snprintf(reader->reason, sizeof reader->reason,
                          "%s is not a whole number from %d to %d", value, setting.low,
                          setting.high);
        reader->shownKey = setting.name;
        return reader->reason;
    }
    reader->settings->*setting.field = number;
    return nullptr;
}

// Takes one line without its comment and outer blanks (split in place). Returns null when it
// was taken or is empty, else what is wrong with it.
const char* TakeLine(char* line, SettingsReader* reader)
{
    if (line[0] == '\0') return nullptr;
    char* key = nullptr;
    char* value = nullptr;
    if (!SplitAssignment(line, &key, &value)) return "not a `key = value` line";
    for (const FileSetting& setting : fileSettings) {
        if (std::strcmp(key, setting.name) == 0) return SetValue(setting, value, reader);
    }
    for (int action = 0; action < keyActionCount; ++action) {
        if (std::strcmp(key, actionKeys[action].name) == 0)
            return BindActionKey(action, value, reader);
    }
    return "unknown setting";
}

// Reads one line of length bytes; reports it when it is refused. Returns 1 if reported.
// A line too long is shown by its start; a NUL byte is refused (as the input script does), as
// no text of the file holds one.
int ReadLine(const char* text, size_t length, const char* fileName, int lineNumber,
             SettingsReader* reader, std::FILE* report)
{
    char line[maxLineLength];
    char shown[maxLineLength];
    const char* fault = nullptr;
    reader->lineNumber = lineNumber;
    reader->shownKey = nullptr;
    if (length >= maxLineLength) {
        char start[longLineShownLength + 1];
        TrimLine(text, longLineShownLength, start);
        std::snprintf(shown, sizeof shown, "%s...", start);
        fault = "line too long";
    } else if (std::memchr(text, '\0', length) != nullptr) {
        std::snprintf(shown, sizeof shown, "line %d", lineNumber);
        fault = "NUL character";
    } else {
        TrimLine(text, length, line);
        std::memcpy(shown, line, sizeof shown);
        fault = TakeLine(line, reader);
    }
    if (fault == nullptr) return 0;
    if (reader->shownKey != nullptr) std::snprintf(shown, sizeof shown, "%s", reader->shownKey);
    if (report != nullptr)
        std::fprintf(report, "%s:%d: %s: %s; ignored\n", fileName, lineNumber, shown, fault);
    return 1;
}

// The actions the file left without any key: nothing reaches them. Told once each, with the
// line that took their key. Returns how many.
int ReportActionsWithoutKey(const SettingsReader& reader, const char* fileName, std::FILE* report)
{
    int told = 0;
    for (int action = 0; action < keyActionCount; ++action) {
        if (reader.keyLostAt[action] == 0 || reader.settings->keys[action] != noKey) continue;
        if (report != nullptr)
            std::fprintf(report, "%s:%d: %s now has no key\n", fileName, reader.keyLostAt[action],
                         actionKeys[action].name);
        ++told;
    }
    return told;
}

// HOME, else the home folder of the password database; null when neither is known.
const char* HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    const struct passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] != '\0' ? user->pw_dir
                                                                                 : nullptr;
}

void PrintComment(std::FILE* out, const char* comment) { std::fprintf(out, "\n# %s\n", comment); }

}   // namespace

PlayerSettings DefaultPlayerSettings()
{
    PlayerSettings settings{};
    settings.fullScreen = 1;
    settings.windowScale = 0;
    settings.integerScale = 0;
    settings.vsync = 1;
    settings.volume = maxVolume;
    settings.mute = 0;
    settings.mouseSensitivity = designedMouseSensitivity;
    settings.invertMouseY = 0;
    settings.interpolate = 1;
    settings.raceHud = 0;
    settings.bestTimes = 0;
    settings.ghost = 0;
    settings.resolutionWidth = 640;
    settings.resolutionHeight = 480;
    settings.farView = 0;
    for (int action = 0; action < keyActionCount; ++action)
        settings.keys[action] = actionKeys[action].designedKey;
    return settings;
}

int ParseSettingsText(const char* text, size_t size, const char* fileName, PlayerSettings* settings,
                      std::FILE* report)
{
    SettingsReader reader = {};
    reader.settings = settings;
    int problems = 0;
    int lineNumber = 1;
    size_t at = 0;
    if (size >= sizeof byteOrderMark && std::memcmp(text, byteOrderMark, sizeof byteOrderMark) == 0)
        at = sizeof byteOrderMark;
    // Lines end with LF, CR LF or a lone CR.
    for (; at < size; ++lineNumber) {
        size_t end = at;
        while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
        problems += ReadLine(text + at, end - at, fileName, lineNumber, &reader, report);
        at = end + (end + 1 < size && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    return problems + ReportActionsWithoutKey(reader, fileName, report);
}

void WriteSettingsFile(std::FILE* out, const PlayerSettings& settings)
{
    std::fprintf(out, "%s", settingsFileHeader);
    for (const FileSetting& setting : fileSettings) {
        PrintComment(out, setting.comment);
        int32_t value = settings.*setting.field;
        if (setting.kind == settingResolution && settings.resolutionWidth == desktopResolution)
            std::fprintf(out, "%s = desktop\n", setting.name);
        else if (setting.kind == settingResolution)
            std::fprintf(out, "%s = %dx%d\n", setting.name, settings.resolutionWidth,
                         settings.resolutionHeight);
        else if (setting.kind == settingViewDistance)
            std::fprintf(out, "%s = %s\n", setting.name, value ? "far" : "designed");
        else if (setting.kind == settingYesNo)
            std::fprintf(out, "%s = %s\n", setting.name, value ? "yes" : "no");
        else if (setting.kind == settingWord)
            std::fprintf(out, "%s = %s\n", setting.name, setting.words[value]);
        else std::fprintf(out, "%s = %d\n", setting.name, value);
    }
    PrintComment(out, keysComment);
    for (int action = 0; action < keyActionCount; ++action) {
        const ActionKey& key = actionKeys[action];
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(settings.keys[action]));
        if (name[0] == '\0') std::fprintf(out, "# %s has no key of its own\n", key.name);
        else std::fprintf(out, "%-16s = %-12s # %s\n", key.name, name, key.comment);
    }
}

int ReadSettingsFile(const char* path, PlayerSettings* settings, std::FILE* report)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) return 0;
    struct stat info {};
    const char* fault = nullptr;
    if (fd < 0 || ::fstat(fd, &info) != 0) fault = std::strerror(errno);
    else if (!S_ISREG(info.st_mode)) fault = "not a regular file";
    else if (static_cast<size_t>(info.st_size) > maxSettingsFileBytes) fault = "over 64 KB";
    static char text[maxSettingsFileBytes];
    ssize_t size = 0;
    if (fault == nullptr) {
        size = ::read(fd, text, maxSettingsFileBytes);
        if (size < 0) fault = std::strerror(errno);
    }
    if (fd >= 0) ::close(fd);
    if (fault != nullptr) {
        if (report != nullptr)
            std::fprintf(report, "%s: cannot read the settings: %s\n", path, fault);
        return 1;
    }
    return ParseSettingsText(text, static_cast<size_t>(size), path, settings, report);
}

int SettingsFilePath(char* out, size_t outSize)
{
    if (outSize == 0) return 0;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* below = "";
    if (configHome == nullptr || configHome[0] != '/') {   // a relative value is not valid
        configHome = HomeFolder();
        below = defaultConfigFolder;
    }
    int length = configHome == nullptr
                     ? -1
                     : std::snprintf(out, outSize, "%s%s%s", configHome, below, settingsFolder);
    if (length < 0 || static_cast<size_t>(length) >= outSize) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

void ApplyPlayerSettings(const PlayerSettings& settings)
{
    playerSettings = settings;
    ResetKeyBindings();
    for (int action = 0; action < keyActionCount; ++action) {
        BindKey(settings.keys[action], actionKeys[action].pcCode);
    }
    SetSoundVolume(settings.mute ? 0 : settings.volume);
    gameFeatures = {settings.raceHud, settings.bestTimes, settings.ghost};
}

void LoadPlayerSettings()
{
    PlayerSettings settings = DefaultPlayerSettings();
    char path[settingsPathCapacity];
    if (SettingsFilePath(path, sizeof path)) ReadSettingsFile(path, &settings, stderr);
    ApplyPlayerSettings(settings);
}

void SetWindowedSetting(int windowed) { playerSettings.fullScreen = windowed ? 0 : 1; }

void WriteDefaultSettings(std::FILE* out)
{
    if (out != nullptr) WriteSettingsFile(out, DefaultPlayerSettings());
}
