// SPDX-License-Identifier: MIT
// Scratch folder and checks for the fuzz targets (see FuzzSupport.h).
#include "fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace {

const char* const gameFolders[] = {"levels", "courses", "Meshes", "bitmaps"};
constexpr int maxWrittenFiles = 8;

std::string scratchFolder;                   // absolute; empty until EnterScratchFolder
std::string writtenFiles[maxWrittenFiles];   // mapped names, relative to the folder
int writtenFileCount = 0;

void RemoveScratchFolder()
{
    if (scratchFolder.empty() || chdir(scratchFolder.c_str()) != 0) return;
    for (int i = 0; i < writtenFileCount; ++i) unlink(writtenFiles[i].c_str());
    for (const char* folder : gameFolders) rmdir(folder);
    if (chdir("/") == 0) rmdir(scratchFolder.c_str());
}

void RememberFile(const char* path)
{
    for (int i = 0; i < writtenFileCount; ++i) {
        if (writtenFiles[i] == path) return;
    }
    if (writtenFileCount < maxWrittenFiles) writtenFiles[writtenFileCount++] = path;
}

}   // namespace

void EnterScratchFolder()
{
    if (!scratchFolder.empty()) return;
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp != nullptr && temp[0] != '\0' ? temp : "/tmp") +
                          "/velmora-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::perror("velmora fuzz: scratch folder");
        std::abort();
    }
    scratchFolder = pattern;
    for (const char* folder : gameFolders) mkdir(folder, 0700);
    std::atexit(RemoveScratchFolder);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
}

void WriteGameFile(const char* gameName, const uint8_t* data, size_t size)
{
    std::FILE* file = OpenGameFile(gameName, "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(gameName);
        std::abort();
    }
    char path[256];
    if (MapFileName(gameName, path, sizeof path)) RememberFile(path);
}

void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: reader contract broken: %s\n", file, line, condition);
    std::abort();
}
