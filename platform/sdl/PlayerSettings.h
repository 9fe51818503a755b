// SPDX-License-Identifier: MIT
// The player's settings: what a player may set in the settings file, velmora.conf, beside the
// game's own behaviour. Free of SDL types so that tests can use it.
//
// The file is written by the player, never by the game: plain `key = value` lines, `#` starts a
// comment, blank lines are skipped. An unknown key or a bad value is reported on standard error
// as "FILE:LINE: ..." and skipped; the rest of the file still counts. Without a file every
// setting has its default, and the defaults are the game as it always was: full screen, the
// designed keys, the mouse at its designed rate, the sound at full volume.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The game's actions that have a key. Each action's key gives the action's PC scan code, so a
// remapped key reaches the game exactly as the designed key would.
enum KeyAction {
    actionFaster,
    actionSlower,
    actionTurnLeft,
    actionTurnRight,
    actionPitchUp,
    actionPitchDown,
    actionRollLeft,
    actionRollRight,
    actionRise,
    actionSink,
    actionSelect,
    actionBack,
    actionPause,
    keyActionCount,
};

constexpr int32_t noKey = 0;   // an action without a key of its own
constexpr int32_t maxWindowScale = 8;
constexpr int32_t maxVolume = 100;            // percent
constexpr int32_t minMouseSensitivity = 10;   // percent of the designed rate
constexpr int32_t maxMouseSensitivity = 1000;
constexpr int32_t designedMouseSensitivity = 100;
constexpr int32_t desktopResolution = 0;   // resolutionWidth and Height: the display's own size
constexpr int32_t minResolutionWidth = 320, minResolutionHeight = 240;
constexpr int32_t maxResolutionWidth = 7680, maxResolutionHeight = 4320;

struct PlayerSettings {
    int32_t fullScreen;         // 1: the game's screens are full screen; 0: they are a window
    int32_t windowScale;        // 0: the largest whole factor that fits the desktop; else 1..8
    int32_t integerScale;       // 1: full screen scales by whole factors only, in a black frame
    int32_t vsync;              // 1: frames are presented in step with the display's refresh
    int32_t volume;             // 0..100 percent of the sounds' own loudness
    int32_t mute;               // 1: silence (sounds still play, unheard)
    int32_t mouseSensitivity;   // percent of the designed rate, minMouseSensitivity..max
    int32_t invertMouseY;       // 1: moving the mouse forward pitches down instead of up
    int32_t interpolate;   // 1: frames between passes show blended views where the display allows
    int32_t raceHud;       // 1: hud = race (level, place, clock, best time); 0: classic
    int32_t bestTimes;     // 1: best times are kept between games
    int32_t ghost;         // 1: the best run of a level is raced again as a ghost
    int32_t keys[keyActionCount];   // the key of each action, by SDL scancode (USB HID usage)
    // The size the 3D screens are drawn at: 640 x 480 as designed, desktopResolution (both 0)
    // for the display's own size (the window's in a window), or any size up to 7680 x 4320.
    int32_t resolutionWidth, resolutionHeight;
    int32_t farView;   // 1: the race shows the track beyond the designed pieces (view_distance)
};

// The settings in force. Read by the window, the scaling, the sound, the mouse and the
// keyboard when they act; written by LoadPlayerSettings and the long options at start-up.
extern PlayerSettings playerSettings;

// The defaults: the game as designed.
PlayerSettings DefaultPlayerSettings();

// Reads the text of a settings file (size bytes, need not end with a newline) into settings,
// which holds the values read so far. Lines end with LF, CR LF or a lone CR; a UTF-8
// byte-order mark at the start is skipped. Each bad line (a line too long is shown by its
// start; a NUL byte is refused) is reported on report as "fileName:LINE: ..." and skipped, and
// each action the file left without any key is reported as "fileName:LINE: ACTION now has no
// key" at the line that took its key. Returns the number of lines reported.
int ParseSettingsText(const char* text, size_t size, const char* fileName, PlayerSettings* settings,
                      std::FILE* report);

// Reads the settings file at path into settings. A missing file is no error and gives no
// message; a file that cannot be read (or is not a regular file, or is over 64 KB) is reported.
// Returns the number of problems reported.
int ReadSettingsFile(const char* path, PlayerSettings* settings, std::FILE* report);

// Writes settings as a complete settings file, every key with its comment. Read back, it gives
// the same settings.
void WriteSettingsFile(std::FILE* out, const PlayerSettings& settings);

// The settings file's path: $XDG_CONFIG_HOME/velmora/velmora.conf, else
// ~/.config/velmora/velmora.conf. Returns 0 (out empty) when no home folder is known or the
// path does not fit.
int SettingsFilePath(char* out, size_t outSize);

// Makes settings the settings in force: the key bindings and the sound's volume follow them
// at once; the window, scaling and mouse read them when they act.
void ApplyPlayerSettings(const PlayerSettings& settings);
