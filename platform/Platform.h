// SPDX-License-Identifier: MIT
// The platform seam: everything the game needs from the machine — the window and its display
// modes, pictures, palette and page flip, the main loop and its callbacks, keyboard and mouse,
// sound, starting a program, file names and run settings.
//
// Two implementations link against this header: platform/sdl/ (the game, on SDL2) and
// platform/recording/ (headless tests: no SDL, every call recorded). platform/*.cpp is shared
// by both. Nothing outside platform/ includes SDL, and the game never sees an SDL type.
//
// All calls are made from the one thread of the main loop.
#pragma once

#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Driver options and display modes
// ---------------------------------------------------------------------------------------------

// Which display back-ends the game allows. Handed over before the framework starts; the
// platform copies it. On SDL the driver families do not exist; only depthMask has an effect
// (a mode whose depth it excludes is refused with platformErrorModeNotSupported).
struct DriverOptions {
    int32_t allowWinDirect;   // direct hardware access drivers
    int32_t allowDirectDraw;
    int32_t allowVga;
    int32_t allowVgaX;
    int32_t allowVbe;
    int32_t allowLinear;
    int32_t allowVbeAf;
    int32_t allowFullScreenDib;
    int32_t allowOpenGl;
    int32_t reserved;
    int32_t depthMask;   // bit 0: 8 bpp, bit 1: 15/16 bpp, bit 2: 24 bpp, bit 3: 32 bpp
};

// One display mode, filled by FindDisplayMode and handed back unchanged to SetDisplayMode.
// The game reads width, height and bitsPerPixel; the rest belongs to the platform.
struct ModeRecord {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;   // 8 (indexed, 256-entry palette) or 16 (RGB565)
    int32_t modeId;
    int32_t pageCount;
    int32_t driverFlags;
    char driverName[32];
    int32_t pixelDoubling;
    int32_t windowScale;
};

constexpr int paletteSize = 256;

struct PaletteEntry {
    uint8_t red, green, blue, alpha;
};

// A loaded picture. Rows top row first; each row is rowBytes long (its real length, padded
// as the file had it). 8-bit pictures carry their 256-entry palette.
struct Picture {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;   // 8, 16 (RGB565) or 24 (B, G, R bytes)
    int32_t rowBytes;
    uint8_t* pixels;
    PaletteEntry palette[paletteSize];
    int32_t hasPalette;
};

// A drawing surface (named DrawingSurface because the rasteriser owns the name Surface for its
// depth-sorted polygon records): the back buffer of the current display mode, in system memory.
// pixels/rowBytes are valid between BeginDirectAccess and EndDirectAccess (and for PutPicture).
struct DrawingSurface {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;   // 8 or 16 (RGB565)
    int32_t rowBytes;       // the real row length; may exceed width * bytes per pixel
    uint8_t* pixels;
    PaletteEntry palette[paletteSize];   // the palette of an 8-bit surface
};

// The running framework; what the game keeps as displayHandle. Its surface changes with every
// mode set, so drawing code fetches it through CurrentSurface at the moment of drawing.
struct Display;

// ---------------------------------------------------------------------------------------------
// Events and callbacks
// ---------------------------------------------------------------------------------------------

enum EventKind : int32_t {
    eventKeyDown = 1,
    eventKeyUp = 2,
    eventMouseDown = 3,
};

// An input event as the game sees it. For key events the PC (set 1) scan code stands in bits
// 8 to 15 of message; the low byte holds the character code where there is one.
struct Event {
    int32_t what;   // EventKind
    uint32_t message;
    int32_t modifiers;
};

constexpr int scanCodeShift = 8;
constexpr uint32_t scanCodeMask = 0xFF;

// PC set 1 scan codes the game names.
constexpr int scanEsc = 1;
constexpr int scanEnter = 28;
constexpr int scanUp = 72;
constexpr int scanDown = 80;
constexpr int scanLeft = 75;
constexpr int scanRight = 77;
constexpr int scanA = 30;
constexpr int scanZ = 44;
constexpr int scanN = 49;
constexpr int scanM = 50;
constexpr int scanD = 32;
constexpr int scanC = 46;
constexpr int scanP = 25;   // pauses a race (and the Pause key, or key_pause, gives the same code)
constexpr int scanCodeCount = 256;   // size of the key-down table

using DrawCallback = void (*)();
using LogicCallback = void (*)();
using KeyDownCallback = void (*)(const Event* event);
using MouseDownCallback = void (*)(const Event* event);
using ModeSwitchCallback = void (*)(const ModeRecord* mode, int windowed);
using ActivateCallback = void (*)(int active);
// Returns what the platform should do: any answer other than suspendIgnore makes the platform
// suspend the game while it is switched away (reason suspendAway) until the user is back.
using SuspendCallback = int (*)(DrawingSurface* surface, int reason);
// Ours, not a display-kit callback: called at the very end of every pass (after the draw step,
// also in passes that drew nothing), with the number of the pass, counted from 0.
using PassEndCallback = void (*)(int32_t pass);

constexpr int suspendAway = 1;     // reason: the application is being switched away
constexpr int suspendBack = 2;     // reason: it is being switched back
constexpr int suspendIgnore = 2;   // answer: do not suspend

// ---------------------------------------------------------------------------------------------
// Error codes
// ---------------------------------------------------------------------------------------------

constexpr int platformOk = 0;
constexpr int platformErrorModeNotSupported = -11;   // "Selected graphics mode not supported"
constexpr int platformErrorBitmapNotFound = -23;     // "Bitmap file was not found"

// ---------------------------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------------------------

// Copies the options. Call before StartFramework; later calls take effect at the next mode set.
void SetDriverOptions(const DriverOptions* options);

// Starts the framework (video, events, timer) with the window title used once a window opens.
// No window exists until the first SetDisplayMode. Returns null on failure (see LastErrorCode).
Display* StartFramework(const char* title);

// Callback registration. A null function unregisters. Registering the mode-switch notification
// enables Alt+Enter and the other switches between full screen and a window.
void RegisterDrawCallback(DrawCallback callback);
void RegisterLogicCallback(LogicCallback callback);
void RegisterKeyDownCallback(KeyDownCallback callback);
void RegisterMouseDownCallback(MouseDownCallback callback);
void RegisterModeSwitchCallback(ModeSwitchCallback callback);
void RegisterActivateCallback(ActivateCallback callback);
void RegisterSuspendCallback(SuspendCallback callback);
void RegisterPassEndCallback(PassEndCallback callback);

// Finds the first mode of the given size and depth and copies it into mode. Returns 1 if one
// was found; otherwise 0 and mode is left as it was.
int FindDisplayMode(ModeRecord* mode, int width, int height, int bitsPerPixel);

// The frame of the 3D screens as the player set it (the resolution and view_distance
// settings). width x height is the size the 8-bit mode has now: 640 x 480 as designed; the
// display's or the window's own size, or a size the player named. It may change with the window
// while the mode is set; it never exceeds largestWidth x largestHeight, the size the run's work
// buffers are sized for at start-up. The picture screens' 16-bit mode is always 640 x 480.
struct FrameSetting {
    int32_t width, height;
    int32_t largestWidth, largestHeight;
    int32_t farView;   // 1: the race view reaches beyond the designed pieces
};
void GetFrameSetting(FrameSetting* setting);

// Sets the mode: full screen (windowed 0) or a window (windowed 1), pageCount pages, a
// system-memory back buffer when systemMemory is 1. Creates the window on the first call.
// Returns 1 on success, 0 on failure (see LastErrorCode); on failure the previous mode stays.
int SetDisplayMode(const ModeRecord* mode, int windowed, int pageCount, int systemMemory);

// A program that must not show a half-made window (its renderer may recreate the window while
// it is set up) asks, before its first mode set, for the window to be created hidden
// (CreateWindowHidden(1)) and shows it once it has drawn a frame (ShowGameWindow).
void CreateWindowHidden(int hidden);
void ShowGameWindow();

// The current drawing surface (the back buffer), or null before the first successful mode set.
DrawingSurface* CurrentSurface(Display* display);

// Runs the main loop until a quit request. Each pass: hand every queued event to its callback;
// call the logic callback; while active, call the draw callback; then the pass-end callback.
// Returns after closing the window and restoring the desktop.
void RunMainLoop(Display* display);

// Asks the main loop to end after the current pass (the rest of the pass still runs).
void RequestQuit();

// SIGINT, SIGTERM and SIGHUP ask the main loop to end as RequestQuit does, from any screen and
// any wait of the platform. QuitSignal is the first such signal received, or 0; the game then
// exits with status 128 + that number once it has shut down.
int QuitSignal();

// Whether closing the window asks "Are you sure you want to quit?" before it ends the main
// loop (1, the game's way and the default) or ends it at once (0). In full screen a close
// request is ignored either way.
void SetCloseQuestion(int ask);

// 1 while the key with this PC scan code is down, else 0. Out-of-range codes answer 0.
// A virtual key that is down (SetVirtualKey) counts as down as well.
int IsKeyDown(int scanCode);

// Virtual input: a program driving the game (the autopilot) uses the same keys and mouse as a
// player, beside the real devices. SetVirtualKey holds (1) or releases (0) a key in a second
// key-down table that IsKeyDown merges with the real one; it delivers no event. PressVirtualKey
// delivers one key-down event at the next event poll, after the real and scripted events of
// that pass, without touching either table: a tap on a menu key. AddVirtualMouseMotion moves
// the cursor as relative mouse motion does. Out-of-range scan codes are ignored.
void SetVirtualKey(int scanCode, int down);
void PressVirtualKey(int scanCode);
void AddVirtualMouseMotion(int32_t dx, int32_t dy);

// The code of the last platform error, which is then cleared to platformOk.
int LastErrorCode();
// A fixed text for codes 0 to -31; "NONE" for any other code.
const char* ErrorText(int code);
// Shows text in a message box captioned "MGL Fatal Error!" (where a display exists), writes it
// to standard error, and ends the process with exit status 1.
[[noreturn]] void FatalError(const char* text);
// The same end for a failure that shows nothing on the screen (a mesh that cannot be loaded,
// before any window): no message box; text goes to standard output after what the game wrote
// there, and the process ends with exit status 1.
[[noreturn]] void QuietFatalError(const char* text);

// Pictures. LoadPicture reads a BMP (8-bit with palette, 16-bit, 24-bit) by the game's file name
// (see MapFileName); loadPalette 1 keeps its palette. Returns null if the file is missing
// (platformErrorBitmapNotFound) or not a picture we read.
Picture* LoadPicture(const char* fileName, int loadPalette);
void FreePicture(Picture* picture);
// Puts picture at (x, y) onto surface, clipped to it and converted to the surface's format
// (an 8-bit picture on a 16-bit surface goes through its own palette). mode 0 replaces.
void PutPicture(DrawingSurface* surface, int x, int y, const Picture* picture, int mode);

// Palette of an 8-bit display: SetPalette stores count entries from first into the surface's
// palette (the back buffer); RealizePalette makes them the display's (waitRetrace is advisory).
void SetPalette(DrawingSurface* surface, const PaletteEntry* entries, int count, int first);
void RealizePalette(Display* display, int count, int first, int waitRetrace);

// Presents the back buffer: copies it to the hidden page and shows that page. Paces the passes
// to the configured rate (VELMORA_FPS, default 30; unpaced on the dummy video driver).
void FlipPages(Display* display, int wait);

// Drawing between passes. A game whose draw callback only draws (the game's step runs in the
// logic callback) and blends its view between its last two steps by FrameBlend says so with
// SetDrawBetweenPasses(1) before the main loop runs. The platform then calls the draw callback
// at every refresh of the display within a pass, where the refresh is above the pass rate and
// VELMORA_INTERPOLATE is not 0; FlipPages presents without waiting for the pass's deadline.
void SetDrawBetweenPasses(int on);
// How far into the pass the frame being drawn falls: 0 (the pass's start: show the step before
// the latest) to below 1; 1 whenever one frame is drawn per pass (show the latest step).
float FrameBlend();
// Which call of the draw callback in the current pass this is: 0 for the first (the one every
// pass has), 1, 2, ... for the frames drawn between passes after it.
int32_t FrameInPass();
// The frames presented so far in the current pass (FlipPages calls); the trace's "draws".
int32_t PassPresentCount();
// 1 when the current pass draws: the game is active, so the platform calls the draw callback
// after the logic callback. A game whose state moves only in passes that are seen runs its
// step in the logic callback only then.
int PassDraws();

// Bracket every direct pixel write into the surface's memory.
void BeginDirectAccess(DrawingSurface* surface);
void EndDirectAccess(DrawingSurface* surface);

// Mouse, on a virtual cursor fed by relative mouse motion: the desktop's own mouse settings
// and pointer are never changed. Parameters are (first threshold, second threshold,
// acceleration). Each returns 1 on success, 0 on failure.
int GetMouseParameters(int32_t parameters[3]);
int SetMouseParameters(const int32_t parameters[3]);
// Counter semantics: show 1 raises the display count, 0 lowers it; the cursor shows while the
// count is >= 0. Returns the new count.
int ShowCursor(int show);
int GetCursorPosition(int32_t* x, int32_t* y);
int SetCursorPosition(int32_t x, int32_t y);

// Sound: WAV files, one sound at a time. Flags as below. name null stops the sound that plays.
// Asynchronous calls return at once; without soundAsync the call returns when the sound has
// ended. A missing file plays a short built-in default sound. No audio device means silence:
// never an error and never a hang. Returns 1 if something was started (or stopped), else 0.
constexpr uint32_t soundSync = 0x0000;
constexpr uint32_t soundAsync = 0x0001;
constexpr uint32_t soundLoop = 0x0008;
constexpr uint32_t soundNoWait = 0x2000;
int PlayWave(const char* fileName, uint32_t flags);
// Holds the sound where it is (1) or lets it go on from there (0): the sound that plays, and
// the device with it, stop without losing their place. A sound started while held is heard
// once it goes on.
void PauseSound(int paused);

// Starts a program by its built-in name, from the working directory or else from the install's
// folder of helper programs, with no shell and without waiting; its end is reaped later.
// Returns 1 if it was started, else 0. While a program it started still runs, no second one is
// started: the answer is 1, and the running one stands for it. The programs still running when
// the main loop ends are ended with the game (a termination request, then a kill).
int StartProgram(const char* name, int showCommand);

// File names: the game's Windows-style relative names ("levels\levelmap1.lvl") become paths
// relative to the working directory (backslashes to slashes). Returns 0 if the name does not
// fit (out is then empty) or is not a plain relative name. Every reader opens files this way.
int MapFileName(const char* gameName, char* out, int outSize);
// fopen of the mapped name; null when the name cannot be mapped or the file cannot be opened.
std::FILE* OpenGameFile(const char* gameName, const char* mode);

// Run settings from the environment (VELMORA_SEED, VELMORA_TRACE, VELMORA_AUTOPILOT, ...).
// Null when unset.
const char* RunSetting(const char* name);
// Seconds since the epoch (the default random seed).
int64_t CurrentTimeSeconds();
// VELMORA_SEED, a whole number from 0 to 4294967295: returns 1 with *seed set. Returns 0 when
// it is unset, and 0 with a line on standard error when it is not a number or out of range
// (the caller then seeds from the time).
int SeedSetting(uint32_t* seed);

// The player's settings file: $XDG_CONFIG_HOME/velmora/velmora.conf, else
// ~/.config/velmora/velmora.conf; written by the player, only ever read by the game. Settings:
// full screen or a window, the window's scale, whole-factor scaling, vsync, volume and mute,
// mouse sensitivity and inversion, a key for each action. LoadPlayerSettings reads it; call it
// before StartFramework. Without the file the game behaves exactly as without settings; an
// unknown key or a bad value is reported on stderr with the file and line and skipped.
void LoadPlayerSettings();
// The long options --window (1) and --fullscreen (0); they win over the file.
void SetWindowedSetting(int windowed);
// Writes a complete, commented settings file holding every default to out.
void WriteDefaultSettings(std::FILE* out);

// Moves the working directory to the game's data folder; called first thing at start-up. The
// folder VELMORA_DATA names wins; otherwise, when the working directory holds no data, the
// data folder of the install the program belongs to is entered. Returns 1 when the working
// directory holds the game's data afterwards, else 0 (the game then runs where it is). The
// folder it was called in stays the start folder: the run's own files (VELMORA_INPUT,
// VELMORA_TRACE, VELMORA_CAPTURE, VELMORA_FRAME_HASH, the recording) are named from there.
int EnterDataFolder();
