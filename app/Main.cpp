// SPDX-License-Identifier: MIT
// The velmora executable: the game on the SDL platform.
#include "app/Startup.h"
#include "app/Usage.h"
#include "platform/Platform.h"

namespace {

constexpr int signalExitBase = 128;   // the shell's way of saying a signal ended a program

}   // namespace

// Exit status: 0 when the player leaves the game (or --help, --version, --print-config
// answered), 1 when the display cannot be started or a mesh cannot be loaded, 128 + the
// signal's number when SIGINT, SIGTERM or SIGHUP ended it.
int main(int argc, char** argv)
{
    int answered = 0;
    if (AnswerInformationOption(argc, argv, &answered)) return answered;   // no display needed
    EnterDataFolder();   // an installed game may be started from any folder
    const int status = RunGame(argc, argv);
    return QuitSignal() != 0 ? signalExitBase + QuitSignal() : status;
}
