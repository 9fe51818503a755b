// SPDX-License-Identifier: MIT
// The start-up floor: what any program on our platform pays before its first frame, with none
// of the game's loading. It starts the framework, sets the game's display mode, presents one
// blank frame and ends (run it with VELMORA_FRAMES=1). The start-up benchmark times it next to
// the game, so the game's own share of its start-up can be told apart from the platform's.
#include "platform/Platform.h"

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
constexpr int screenBits = 16;

Display* display = nullptr;

void PresentBlankFrame() { FlipPages(display, 0); }

}   // namespace

int main()
{
    display = StartFramework("Velmora");
    if (display == nullptr) return 1;
    RegisterDrawCallback(PresentBlankFrame);
    ModeRecord mode{};
    FindDisplayMode(&mode, screenWidth, screenHeight, screenBits);
    if (SetDisplayMode(&mode, 0, 2, 1) == 0) return 1;
    RunMainLoop(display);
    return 0;
}
