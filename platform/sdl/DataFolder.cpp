// SPDX-License-Identifier: MIT
// The data folder: the game reads every file by a fixed name relative to the working directory,
// so an installed game started from anywhere first moves into the folder that holds its data.
// The install's folders are found from the program's own folder, as SDL reports it.
#include "platform/sdl/DataFolder.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Platform.h"
#include "platform/RunFiles.h"

// The install's data folder and its folder of helper programs (the movie), relative to the
// folder of the installed program; set by the build from the install layout (bin/,
// share/velmora/ and libexec/velmora/ under one prefix by default).
#ifndef VELMORA_DATA_FROM_PROGRAM
#define VELMORA_DATA_FROM_PROGRAM "../share/velmora"
#endif
#ifndef VELMORA_PROGRAMS_FROM_PROGRAM
#define VELMORA_PROGRAMS_FROM_PROGRAM "../libexec/velmora"
#endif

namespace {

// A folder holds the game's data when the first picture the game loads is there.
constexpr const char* dataProbe = "bitmaps/Startup.bmp";
constexpr const char* dataFolderSetting = "VELMORA_DATA";
constexpr const char* dataFromProgram = VELMORA_DATA_FROM_PROGRAM;
constexpr const char* programsFromProgram = VELMORA_PROGRAMS_FROM_PROGRAM;

// The install's folder of helper programs; empty until EnterDataFolder has found the program's
// folder.
char installProgramFolder[PATH_MAX];

bool WorkingFolderHoldsData() { return access(dataProbe, R_OK) == 0; }

// The folder of the running program, with a trailing slash. Returns false when SDL cannot tell
// or it does not fit.
bool ProgramFolder(char* out, size_t outSize)
{
    char* base = SDL_GetBasePath();
    if (base == nullptr) return false;
    const size_t length = std::strlen(base);
    const bool fits = length < outSize;
    if (fits) std::memcpy(out, base, length + 1);
    SDL_free(base);
    return fits;
}

// folder + relative into out; out is left empty when that does not fit.
void JoinPath(char* out, size_t outSize, const char* folder, const char* relative)
{
    const int length = std::snprintf(out, outSize, "%s%s", folder, relative);
    if (length < 0 || static_cast<size_t>(length) >= outSize) out[0] = '\0';
}

bool FolderHoldsData(const char* folder)
{
    char probe[PATH_MAX];
    const int length = std::snprintf(probe, sizeof probe, "%s/%s", folder, dataProbe);
    return length >= 0 && static_cast<size_t>(length) < sizeof probe && access(probe, R_OK) == 0;
}

// Enters the folder VELMORA_DATA names. An empty or unusable value is reported and ignored.
bool EnterSetFolder(const char* folder)
{
    if (folder[0] == '\0') return false;
    if (std::strlen(folder) >= PATH_MAX) {
        std::fprintf(stderr, "%s: the folder name is too long; ignored\n", dataFolderSetting);
        return false;
    }
    if (chdir(folder) != 0) {
        std::fprintf(stderr, "%s: cannot use %s as the data folder: %s\n", dataFolderSetting,
                     folder, std::strerror(errno));
        return false;
    }
    if (!WorkingFolderHoldsData()) {
        std::fprintf(stderr, "%s: %s holds no game data (no %s)\n", dataFolderSetting, folder,
                     dataProbe);
    }
    return true;
}

// The one line a player sees on standard error when no data was found anywhere: where the game
// looked, and how to point it at its data. installedData is empty when the program's own folder
// is unknown.
void ReportNoData(const char* installedData)
{
    char working[PATH_MAX];
    if (getcwd(working, sizeof working) == nullptr) std::snprintf(working, sizeof working, ".");
    if (installedData[0] != '\0') {
        char resolved[PATH_MAX];   // without the "bin/.." of the relative layout, where it exists
        const char* shown = realpath(installedData, resolved) != nullptr ? resolved : installedData;
        std::fprintf(stderr,
                     "velmora: no game data (%s) in the working directory %s or in the install's "
                     "data folder %s; set %s to the data folder\n",
                     dataProbe, working, shown, dataFolderSetting);
    } else {
        std::fprintf(stderr,
                     "velmora: no game data (%s) in the working directory %s, and the program's "
                     "own folder is unknown; set %s to the data folder\n",
                     dataProbe, working, dataFolderSetting);
    }
}

}   // namespace

// A data folder the player names wins over the working directory; the install's own folder is
// only looked for when the working directory holds no data, so a build's data folder and any
// other copy keep working as before.
int EnterDataFolder()
{
    RememberStartFolder();   // the run's own files are named from where the player started it
    char program[PATH_MAX];
    char installedData[PATH_MAX] = "";
    if (ProgramFolder(program, sizeof program)) {
        JoinPath(installProgramFolder, sizeof installProgramFolder, program, programsFromProgram);
        JoinPath(installedData, sizeof installedData, program, dataFromProgram);
    }
    const char* setting = RunSetting(dataFolderSetting);
    if (setting != nullptr && EnterSetFolder(setting)) return WorkingFolderHoldsData() ? 1 : 0;
    if (WorkingFolderHoldsData()) return 1;
    if (installedData[0] != '\0' && FolderHoldsData(installedData) && chdir(installedData) == 0) {
        return WorkingFolderHoldsData() ? 1 : 0;
    }
    ReportNoData(installedData);
    return 0;
}

const char* InstallProgramFolder() { return installProgramFolder; }
