// SPDX-License-Identifier: MIT
// StartProgram on Linux: the game's built-in program name is looked for in the working
// directory, then in the install's folder of helper programs (see ProgramCandidates), started
// with posix_spawn (no shell, no wait), and reaped by the event poll of the pass in which it has
// ended (ReapEndedPrograms), so no finished program lingers as a zombie. The program gets the
// game's environment without the game's own run settings (VELMORA_*): the game's input script,
// trace, frame limit and captures are not the program's. The files the game opens are opened
// close-on-exec, so the program inherits none of them.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"
#include "platform/Platform.h"
#include "platform/ProgramNames.h"
#include "platform/sdl/DataFolder.h"
#include "platform/sdl/SdlState.h"

extern char** environ;

namespace {

// Children started and not yet reaped: runningChildren[0 .. runningChildCount). When the table
// is full a child is still started but not tracked (it is then reaped only by the system when
// the game ends).
constexpr int maxRunningChildren = 8;
pid_t runningChildren[maxRunningChildren];
int runningChildCount = 0;

// Started programs that ended and were reaped since ReapEndedPrograms last answered.
int endedChildCount = 0;

constexpr int programEndPollMs = 10;   // how often the end of a terminated program is looked for

void ReapChildren()
{
    int kept = 0;
    for (int i = 0; i < runningChildCount; ++i) {
        int status = 0;
        pid_t result = waitpid(runningChildren[i], &status, WNOHANG);
        bool ended = result == runningChildren[i] || (result < 0 && errno == ECHILD);
        if (!ended) runningChildren[kept++] = runningChildren[i];
    }
    endedChildCount += runningChildCount - kept;
    runningChildCount = kept;
}

// The environment handed to a started program: environ without the run settings, at most
// maxChildEnvironment entries (later ones are left out), null-terminated.
constexpr int maxChildEnvironment = 1024;
constexpr char runSettingPrefix[] = "VELMORA_";
char* childEnvironment[maxChildEnvironment + 1];

char** ChildEnvironment()
{
    int count = 0;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, runSettingPrefix, sizeof runSettingPrefix - 1) == 0) continue;
        if (count == maxChildEnvironment) break;
        childEnvironment[count++] = *entry;
    }
    childEnvironment[count] = nullptr;
    return childEnvironment;
}

// Spawn attributes that give the program the default action of SIGPIPE, which the game
// ignores: an ignored signal would otherwise stay ignored in the program.
const posix_spawnattr_t* DefaultSignals()
{
    static posix_spawnattr_t attributes;
    static bool made = false;
    if (made) return &attributes;
    sigset_t ignored;
    sigemptyset(&ignored);
    sigaddset(&ignored, SIGPIPE);
    if (posix_spawnattr_init(&attributes) != 0) return nullptr;
    if (posix_spawnattr_setsigdefault(&attributes, &ignored) != 0 ||
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) != 0) {
        posix_spawnattr_destroy(&attributes);
        return nullptr;
    }
    made = true;
    return &attributes;
}

bool IsProgramFile(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

}   // namespace

int ReapEndedPrograms()
{
    ReapChildren();
    int ended = endedChildCount;
    endedChildCount = 0;
    return ended;
}

void EndStartedPrograms()
{
    ReapChildren();
    for (int i = 0; i < runningChildCount; ++i) {
        kill(runningChildren[i], SIGTERM);
        kill(runningChildren[i], SIGCONT);   // a stopped program hears the request too
    }
    for (int waited = 0; runningChildCount > 0 && waited < programEndWaitMs;
         waited += programEndPollMs) {
        SDL_Delay(programEndPollMs);
        ReapChildren();
    }
    for (int i = 0; i < runningChildCount; ++i) {
        kill(runningChildren[i], SIGKILL);
        waitpid(runningChildren[i], nullptr, 0);
    }
    runningChildCount = 0;
    endedChildCount = 0;
}

// A program the game started that still runs is the one the player returns from: choosing the
// movie again starts no second one, and the game waits for the running one as if started now.
int StartProgram(const char* name, int showCommand)
{
    (void)showCommand;   // a new program shows its own window
    ReapChildren();
    if (runningChildCount > 0) {
        NoteProgramStarted();
        return 1;
    }
    char candidates[maxProgramCandidates][maxGamePathLength];
    int count = ProgramCandidates(name, InstallProgramFolder(), candidates);
    for (int i = 0; i < count; ++i) {
        if (!IsProgramFile(candidates[i])) continue;
        char* arguments[] = {candidates[i], nullptr};
        pid_t child = 0;
        char** environment = ChildEnvironment();
        if (posix_spawn(&child, candidates[i], nullptr, DefaultSignals(), arguments, environment) !=
            0) {
            SetLastError(platformErrorProgramStart);
            return 0;
        }
        if (runningChildCount < maxRunningChildren) runningChildren[runningChildCount++] = child;
        NoteProgramStarted();
        return 1;
    }
    return 0;
}
