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

// The targets move into their scratch folder at their first input, and libFuzzer writes what it
// adds to a corpus folder (and its findings) by the names it was given: a relative name would
// then point into the scratch folder. Every relative corpus folder and artifact prefix is made
// absolute before libFuzzer reads its arguments. The new strings live as long as the process.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr) return 0;
    const char* const pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path="};
    for (int i = 1; i < *argc; ++i) {
        std::string argument = (*argv)[i];
        std::string absolute;
        if (!argument.empty() && argument[0] != '-' && argument[0] != '/') {
            absolute = std::string(folder) + "/" + argument;
        }
        for (const char* flag : pathFlags) {
            const size_t length = std::strlen(flag);
            if (argument.compare(0, length, flag) == 0 && argument.size() > length &&
                argument[length] != '/')
                absolute = flag + (std::string(folder) + "/" + argument.substr(length));
        }
        if (!absolute.empty()) (*argv)[i] = strdup(absolute.c_str());
    }
    return 0;
}

void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: reader contract broken: %s\n", file, line, condition);
    std::abort();
}
