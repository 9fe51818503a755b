// SPDX-License-Identifier: MIT
// Quit signals: SIGINT, SIGTERM and SIGHUP end the game the way its own quit does. The main loop
// ends after the current pass and the game shuts down as usual (the mouse settings restored,
// the window closed); every wait of the platform looks at QuitSignal and ends early.
//
// SDL turns SIGINT and SIGTERM into an SDL_QUIT event at its next event pump; a hang-up (the
// terminal closed) would kill the game on the spot. Our handler notes the signal and hands it
// on to SDL's handler, a hang-up as a termination, so that waits which watch for SDL_QUIT end
// too. Where SDL installed no handler (SDL_NO_SIGNAL_HANDLERS) the note alone ends the loop.
#include <signal.h>

#include "platform/sdl/SdlState.h"

namespace {

constexpr int quitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The first quit signal received, 0 before any.
volatile sig_atomic_t quitSignal = 0;

// SDL's handler of SIGINT and SIGTERM as it was before ours; null where there was none.
using SignalHandler = void (*)(int);
SignalHandler sdlInterruptHandler = nullptr;
SignalHandler sdlTerminateHandler = nullptr;

SignalHandler HandlerOf(const struct sigaction& action)
{
    if ((action.sa_flags & SA_SIGINFO) != 0) return nullptr;
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) return nullptr;
    return action.sa_handler;
}

void NoteQuitSignal(int signalNumber)
{
    if (quitSignal == 0) quitSignal = signalNumber;
    SignalHandler sdl = signalNumber == SIGINT ? sdlInterruptHandler : sdlTerminateHandler;
    if (sdl != nullptr) sdl(signalNumber == SIGINT ? SIGINT : SIGTERM);
}

}   // namespace

void InstallQuitSignals()
{
    for (int signalNumber : quitSignals) {
        struct sigaction action = {};
        action.sa_handler = NoteQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct sigaction previous = {};
        if (sigaction(signalNumber, &action, &previous) != 0) continue;
        SignalHandler before = HandlerOf(previous);
        if (before == NoteQuitSignal) continue;   // installed already
        if (signalNumber == SIGINT) sdlInterruptHandler = before;
        if (signalNumber == SIGTERM) sdlTerminateHandler = before;
    }
}

int QuitSignal() { return quitSignal; }

// A write to a pipe whose reader has gone (the trace piped into "head") fails with EPIPE, and
// the writer reports it, instead of the signal ending the game.
void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
