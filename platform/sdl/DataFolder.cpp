// The data folder: the game reads every file by a fixed name relative to the working directory,
// so an installed game started from anywhere first moves into the folder that holds its data.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Platform.h"

// The install's data folder relative to the folder of the installed program, set by the build
// from the install layout (bin/ and share/velmora/ under one prefix by default).
#ifndef VELMORA_DATA_FROM_PROGRAM
#define VELMORA_DATA_FROM_PROGRAM "../share/velmora"
#endif

namespace {

// A folder holds the game's data when the first picture the game loads is there.
constexpr const char* dataProbe = "bitmaps/Startup.bmp";
constexpr const char* dataFolderSetting = "VELMORA_DATA";
constexpr const char* dataFromProgram = VELMORA_DATA_FROM_PROGRAM;

bool WorkingFolderHoldsData() { return access(dataProbe, R_OK) == 0; }

// The folder of the running program, from /proc/self/exe. Returns false when it cannot be read
// or does not fit.
bool ProgramFolder(char* out, size_t outSize)
{
    ssize_t length = readlink("/proc/self/exe", out, outSize - 1);
    if (length <= 0 || static_cast<size_t>(length) >= outSize - 1) return false;
    out[length] = '\0';
    char* lastSlash = std::strrchr(out, '/');
    if (lastSlash == nullptr) return false;
    lastSlash[lastSlash == out ? 1 : 0] = '\0';   // "/velmora" lives in "/"
    return true;
}

// The install's data folder, if the program has one beside it. Returns false otherwise.
bool InstalledDataFolder(char* out, size_t outSize)
{
    char folder[PATH_MAX];
    if (!ProgramFolder(folder, sizeof folder)) return false;
    int length = std::snprintf(out, outSize, "%s/%s", folder, dataFromProgram);
    if (length < 0 || static_cast<size_t>(length) >= outSize) return false;
    char probe[PATH_MAX];
    length = std::snprintf(probe, sizeof probe, "%s/%s", out, dataProbe);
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

}  // namespace

// A data folder the player names wins over the working directory; the install's own folder is
// only looked for when the working directory holds no data, so a build's data folder and any
// other copy keep working as before.
int EnterDataFolder()
{
    const char* setting = RunSetting(dataFolderSetting);
    if (setting != nullptr && EnterSetFolder(setting)) return WorkingFolderHoldsData() ? 1 : 0;
    if (WorkingFolderHoldsData()) return 1;
    char installed[PATH_MAX];
    if (InstalledDataFolder(installed, sizeof installed) && chdir(installed) == 0) {
        return WorkingFolderHoldsData() ? 1 : 0;
    }
    return 0;
}
