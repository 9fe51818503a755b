// SPDX-License-Identifier: MIT
// The framework start, the display modes and the window.
//
// The picture screens' mode is 640 x 480 with 16 bits (RGB565) per pixel, the 3D screens' mode
// 8 bits (palette indices) at the frame's size (640 x 480 unless the player set another
// resolution, FrameSize.cpp), both drawn into a back buffer in system memory. Full screen is
// the desktop's own resolution with the picture scaled to fit: aspect ratio kept, sharp
// (nearest) scaling, black borders. No display mode of the desktop is ever changed. A window
// shows the picture scaled up by the largest whole factor that fits the desktop, and keeps its
// place when the game leaves and re-enters it.
#include <cstdio>
#include <cstring>

#include "platform/Errors.h"
#include "platform/sdl/SdlState.h"

namespace {

// The options of the last SetDriverOptions; until then every colour depth is allowed. Only
// depthMask has an effect: SDL has none of the driver families the other fields name.
DriverOptions driverOptions = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 15};

// The mode list. modeId is the index in this table. The 8-bit mode has the frame's size
// (FrameSize.cpp), 640 x 480 unless the player set another.
constexpr int modeCount = 2;
ModeRecord modeList[modeCount] = {
    {displayWidth, displayHeight, 8, 0, 2, 0, "SDL2 system memory", 0, 0},
    {displayWidth, displayHeight, 16, 1, 2, 0, "SDL2 system memory", 0, 0},
};

constexpr int maxPageCount = 2;

// depthMask bits: 8 bpp, 15/16 bpp, 24 bpp, 32 bpp.
constexpr int32_t depthBit8 = 1;
constexpr int32_t depthBit16 = 2;
constexpr int32_t depthBit24 = 4;
constexpr int32_t depthBit32 = 8;

// The game's AppStream id (packaging/CMakeLists.txt): the name of its desktop file, and so the
// window class a desktop matches the window to its launcher by.
constexpr const char* appStreamId = VELMORA_APPSTREAM_ID;

// Room left on the desktop for the window's frame and title bar when choosing its scale.
constexpr int windowFrameAllowance = 64;

// Pixel memory of the back buffer: one block for the largest mode, 16-byte aligned rows.
alignas(16) uint8_t backBufferMemory[displayWidth * displayHeight * maxBytesPerPixel];

int32_t DepthBit(int32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
        case 8: return depthBit8;
        case 15:
        case 16: return depthBit16;
        case 24: return depthBit24;
        case 32: return depthBit32;
        default: return 0;
    }
}

const ModeRecord* ListedMode(const ModeRecord* mode)
{
    if (mode->modeId < 0 || mode->modeId >= modeCount) return nullptr;
    const ModeRecord* listed = &modeList[mode->modeId];
    bool same = listed->width == mode->width && listed->height == mode->height &&
                listed->bitsPerPixel == mode->bitsPerPixel;
    return same ? listed : nullptr;
}

// 1 once a window scale too large for the desktop has been reported: said once a run.
int32_t scaleTooLargeTold = 0;

// The largest whole factor by which the picture fits the usable desktop, at least 1; 0 when
// the desktop does not say how large it is.
int FittingScale(SDL_Rect* usable)
{
    int displayIndex = videoState.window != nullptr ? SDL_GetWindowDisplayIndex(videoState.window)
                                                    : 0;
    if (displayIndex < 0 || SDL_GetDisplayUsableBounds(displayIndex, usable) != 0) return 0;
    int byWidth = usable->w / displayWidth;
    int byHeight = (usable->h - windowFrameAllowance) / displayHeight;
    int scale = byWidth < byHeight ? byWidth : byHeight;
    return scale > 1 ? scale : 1;
}

// The player's window scale, at most the fitting one (a window larger than the desktop would
// put its title bar out of reach); without a setting the fitting one.
int WindowScale()
{
    SDL_Rect usable = {};
    const int fitting = FittingScale(&usable);
    const int asked = playerSettings.windowScale;
    if (asked <= 0) return fitting > 0 ? fitting : 1;
    if (fitting == 0 || asked <= fitting) return asked;
    if (!scaleTooLargeTold) {
        std::fprintf(stderr,
                     "velmora: window_scale %d does not fit the desktop (%d x %d usable); "
                     "using %d\n",
                     asked, usable.w, usable.h, fitting);
        scaleTooLargeTold = 1;
    }
    return fitting;
}

void DestroyWindow()
{
    if (videoState.page != nullptr) SDL_DestroyTexture(videoState.page);
    if (videoState.renderer != nullptr) SDL_DestroyRenderer(videoState.renderer);
    if (videoState.window != nullptr) SDL_DestroyWindow(videoState.window);
    videoState.page = nullptr;
    videoState.renderer = nullptr;
    videoState.window = nullptr;
    videoState.hasMode = 0;
}

// The renderer prefers the graphics card and presents in step with the display's refresh
// when the player's vsync setting asks for it (the pacing of the passes stays ours). SDL's
// software renderer, the fallback, has no refresh to wait for, and neither has the dummy
// video driver: both present at once.
SDL_Renderer* CreateRenderer(SDL_Window* window)
{
    uint32_t vsync = playerSettings.vsync && !videoState.dummyDriver ? SDL_RENDERER_PRESENTVSYNC
                                                                     : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (renderer == nullptr && vsync != 0)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// Creates the window, its renderer and the hidden page. Returns an error code. On a high-DPI
// display the window asks for the display's own pixels; the renderer's logical size then
// scales the picture to them, nearest, so the pixels stay sharp.
int OpenWindow(int windowed)
{
    int scale = WindowScale();
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                     (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) |
                     (videoState.createHidden ? SDL_WINDOW_HIDDEN : 0);
    videoState.window = SDL_CreateWindow(videoState.title, SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, displayWidth * scale,
                                         displayHeight * scale, flags);
    if (videoState.window == nullptr) return platformErrorWindow;
    SetWindowIcon(videoState.window);
    videoState.renderer = CreateRenderer(videoState.window);
    if (videoState.renderer == nullptr) return platformErrorRenderer;
    SDL_RenderSetLogicalSize(videoState.renderer, displayWidth, displayHeight);
    // The scale quality hint is read when a texture is created: nearest keeps pixels sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const int pageWidth = frameState.largestWidth > displayWidth ? frameState.largestWidth
                                                                 : displayWidth;
    const int pageHeight = frameState.largestHeight > displayHeight ? frameState.largestHeight
                                                                    : displayHeight;
    videoState.page = SDL_CreateTexture(videoState.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, pageWidth, pageHeight);
    if (videoState.page == nullptr) return platformErrorBackBuffer;
    SDL_SetTextureBlendMode(videoState.page, SDL_BLENDMODE_NONE);
    return platformOk;
}

// Moves the existing window between full screen and a window. Returns an error code.
int ChangeWindowed(int windowed)
{
    if (windowed == videoState.windowed) return platformOk;
    if (SDL_SetWindowFullscreen(videoState.window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) !=
        0) {
        return platformErrorModeSet;
    }
    if (windowed) {
        int scale = WindowScale();
        SDL_SetWindowSize(videoState.window, displayWidth * scale, displayHeight * scale);
    }
    return platformOk;
}

// Points the back buffer at its memory in the layout of mode. A change of depth clears what
// the new layout uses (at the first mode set the memory is still all zero); the palette is
// kept across mode sets.
void LayOutBackBuffer(const ModeRecord* mode)
{
    int32_t rowBytes = mode->width * (mode->bitsPerPixel / 8);
    bool keepPixels = backSurface.pixels == nullptr ||
                      (backSurface.bitsPerPixel == mode->bitsPerPixel &&
                       backSurface.rowBytes == rowBytes);
    backSurface.width = mode->width;
    backSurface.height = mode->height;
    backSurface.bitsPerPixel = mode->bitsPerPixel;
    backSurface.rowBytes = rowBytes;
    const size_t bytes = static_cast<size_t>(rowBytes) * mode->height;
    backSurface.pixels = bytes <= sizeof backBufferMemory ? backBufferMemory : frameState.memory;
    if (!keepPixels) std::memset(backSurface.pixels, 0, bytes);
}

// The checks of SetDisplayMode that need no window. Returns an error code.
int CheckModeRequest(const ModeRecord* mode, int pageCount)
{
    if (!runningDisplay.started) return platformErrorNotStarted;
    if (mode == nullptr || pageCount < 1 || pageCount > maxPageCount) {
        return platformErrorInvalidArgument;
    }
    if (ListedMode(mode) == nullptr) return platformErrorInvalidMode;
    if ((DepthBit(mode->bitsPerPixel) & driverOptions.depthMask) == 0) {
        return platformErrorModeNotSupported;
    }
    return platformOk;
}

// True when SDL_VIDEODRIVER names driver (it may list several, separated by commas).
bool DriverAskedFor(const char* driver)
{
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || asked == nullptr) return false;
    const size_t length = SDL_strlen(driver);
    for (const char* name = asked; *name != '\0';) {
        const char* end = SDL_strchr(name, ',');
        const size_t nameLength = end != nullptr ? size_t(end - name) : SDL_strlen(name);
        if (nameLength == length && SDL_strncasecmp(name, driver, length) == 0) return true;
        if (end == nullptr) break;
        name = end + 1;
    }
    return false;
}

// SDL falls back to a driver without a display when it finds none (no DISPLAY, no
// WAYLAND_DISPLAY): the game would run unseen for ever. Such a driver is only taken when it
// was asked for by name.
bool HasDisplayOrAskedForNone()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const bool withoutDisplay = SDL_strcasecmp(driver, "offscreen") == 0 ||
                                SDL_strcasecmp(driver, "dummy") == 0;
    return !withoutDisplay || DriverAskedFor(driver);
}

// Why the display could not be had, on standard error before the fatal error's text: SDL's
// reason and the two variables that lead SDL to a desktop.
void ExplainNoDisplay(const char* reason)
{
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "velmora: no display: %s (DISPLAY %s, WAYLAND_DISPLAY %s)\n",
                 reason != nullptr && reason[0] != '\0' ? reason : "no reason given",
                 x11 != nullptr && x11[0] != '\0' ? "is set" : "is not set",
                 wayland != nullptr && wayland[0] != '\0' ? "is set" : "is not set");
}

// The window is matched to its launcher by the AppStream id: the X11 window class and the
// Wayland app id name the desktop file (the player's own SDL settings win).
void SetWindowClassHints()
{
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", appStreamId);
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", appStreamId);
}

}   // namespace

// A run without a player: the dummy driver, asked for by name.
bool IsDummyVideo()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver != nullptr && SDL_strcasecmp(driver, "dummy") == 0 && DriverAskedFor("dummy");
}

void SetDriverOptions(const DriverOptions* options)
{
    if (options == nullptr) {
        SetLastError(platformErrorInvalidArgument);
        return;
    }
    driverOptions = *options;
}

// SDL's own handling of the last window close is turned off: closing asks first (Events.cpp).
// SIGINT, SIGTERM and SIGHUP end the loop (Signals.cpp). Without a display the start fails,
// unless a driver without one was asked for by name.
Display* StartFramework(const char* title)
{
    if (runningDisplay.started) {
        SetLastError(platformErrorAlreadyStarted);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SetWindowClassHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        ExplainNoDisplay(SDL_GetError());
        SetLastError(platformErrorNoDisplay);
        return nullptr;
    }
    if (!HasDisplayOrAskedForNone()) {
        ExplainNoDisplay("no display found");
        SDL_Quit();
        SetLastError(platformErrorNoDisplay);
        return nullptr;
    }
    InstallQuitSignals();
    IgnoreBrokenPipes();
    StartGamepads();
    SDL_strlcpy(videoState.title, title != nullptr ? title : "", sizeof videoState.title);
    videoState.dummyDriver = IsDummyVideo() ? 1 : 0;
    if (!SizeFrameBuffers()) {
        SDL_Quit();
        SetLastError(platformErrorBackBuffer);
        return nullptr;
    }
    mainLoop.active = 1;
    runningDisplay.started = 1;
    return &runningDisplay;
}

void CreateWindowHidden(int hidden) { videoState.createHidden = hidden != 0 ? 1 : 0; }

void ShowGameWindow()
{
    if (videoState.window != nullptr) SDL_ShowWindow(videoState.window);
}

void RegisterDrawCallback(DrawCallback callback) { callbacks.draw = callback; }
void RegisterLogicCallback(LogicCallback callback) { callbacks.logic = callback; }
void RegisterKeyDownCallback(KeyDownCallback callback) { callbacks.keyDown = callback; }
void RegisterMouseDownCallback(MouseDownCallback callback) { callbacks.mouseDown = callback; }
void RegisterModeSwitchCallback(ModeSwitchCallback callback) { callbacks.modeSwitch = callback; }
void RegisterActivateCallback(ActivateCallback callback) { callbacks.activate = callback; }
void RegisterSuspendCallback(SuspendCallback callback) { callbacks.suspend = callback; }
void RegisterPassEndCallback(PassEndCallback callback) { callbacks.passEnd = callback; }

int FindDisplayMode(ModeRecord* mode, int width, int height, int bitsPerPixel)
{
    if (mode == nullptr) {
        SetLastError(platformErrorInvalidArgument);
        return 0;
    }
    if (bitsPerPixel == 8 && (width != displayWidth || height != displayHeight) &&
        width == frameState.width && height == frameState.height) {
        modeList[0].width = width;
        modeList[0].height = height;
    }
    for (const ModeRecord& listed : modeList) {
        if (listed.width == width && listed.height == height &&
            listed.bitsPerPixel == bitsPerPixel) {
            *mode = listed;
            return 1;
        }
    }
    return 0;
}

namespace {

// Sets the mode with exactly this windowed flag: SetDisplayMode with the player's choice
// applied, and the switches the player makes (Alt+Enter) as they are.
int SetModeAsAsked(const ModeRecord* mode, int isWindowed, int pageCount, int systemMemory)
{
    if (mode != nullptr && mode->modeId == 0 && mode->bitsPerPixel == 8 &&
        mode->width >= minResolutionWidth && mode->width <= frameState.largestWidth &&
        mode->height >= minResolutionHeight && mode->height <= frameState.largestHeight) {
        // A frame size found before the window changed its size: still one the buffers hold.
        modeList[0].width = mode->width;
        modeList[0].height = mode->height;
    }
    int error = CheckModeRequest(mode, pageCount);
    if (error == platformOk) {
        error = videoState.window == nullptr ? OpenWindow(isWindowed) : ChangeWindowed(isWindowed);
        if (error != platformOk && !videoState.hasMode) DestroyWindow();
    }
    if (error != platformOk) {
        SetLastError(error);
        return 0;
    }
    videoState.windowed = isWindowed;
    videoState.mode = *ListedMode(mode);
    videoState.pageCount = pageCount;
    videoState.systemMemory = systemMemory;
    videoState.hasMode = 1;
    LayOutBackBuffer(mode);
    SDL_RenderSetLogicalSize(videoState.renderer, mode->width, mode->height);
    NoteFrameScale(mode->width, mode->height);
    ApplyPictureScaling();
    // The mouse steers in the pixels of 640 x 480 whatever the frame's size.
    SetCursorArea(displayWidth, displayHeight);
    ApplyCursorMode();
    NoteModeSet(mainLoop.pass, mode->bitsPerPixel, isWindowed);
    return 1;
}

}   // namespace

// A player who chose to play in a window (the settings file, --window) gets a window wherever
// the game asks for full screen. systemMemory is accepted either way: the back buffer is always
// in system memory.
int SetDisplayMode(const ModeRecord* mode, int windowed, int pageCount, int systemMemory)
{
    int isWindowed = windowed != 0 || !playerSettings.fullScreen ? 1 : 0;
    return SetModeAsAsked(mode, isWindowed, pageCount, systemMemory);
}

DrawingSurface* CurrentSurface(Display* display)
{
    if (display == nullptr || !videoState.hasMode) return nullptr;
    return &backSurface;
}

void SwitchWindowedFlag(int windowed)
{
    if (callbacks.modeSwitch == nullptr || !videoState.hasMode) return;
    ModeRecord mode = videoState.mode;
    if (!SetModeAsAsked(&mode, windowed, videoState.pageCount, videoState.systemMemory)) return;
    // The player's switch is the run's choice from now on, as --window or --fullscreen would
    // be: the game's next screen change keeps it (the settings file is not written).
    SetWindowedSetting(windowed);
    callbacks.modeSwitch(&videoState.mode, windowed);
}

void ResizeIndexedMode(int32_t width, int32_t height)
{
    modeList[0].width = width;
    modeList[0].height = height;
    if (!videoState.hasMode || videoState.mode.modeId != 0) return;
    videoState.mode.width = width;
    videoState.mode.height = height;
    LayOutBackBuffer(&videoState.mode);
    SDL_RenderSetLogicalSize(videoState.renderer, width, height);
    NoteFrameScale(width, height);
}

void CloseDisplay()
{
    EndStartedPrograms();   // a movie left running (minimised, forgotten) ends with the game
    DestroyWindow();
    ApplyCursorMode();
}
