// SPDX-License-Identifier: MIT
// The fatal error: the game cannot go on.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/SdlState.h"

namespace {

// The one way the game ends on a fault. SDL is shut down before the exit so that the desktop
// gets its pointer back.
[[noreturn]] void EndWithStatusOne()
{
    SDL_Quit();
    std::exit(1);
}

}   // namespace

// The text goes to standard error first, so that a run without a display shows it too, then
// into a message box where a display exists (not on the dummy video driver).
void FatalError(const char* text)
{
    const char* message = text != nullptr ? text : "";
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    if (!IsDummyVideo()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "MGL Fatal Error!", message,
                                 videoState.window);
    }
    EndWithStatusOne();
}

void QuietFatalError(const char* text)
{
    std::printf("%s\n", text != nullptr ? text : "");
    std::fflush(stdout);
    EndWithStatusOne();
}
