// SPDX-License-Identifier: MIT
// The built-in program names of the game mapped to files in the working directory, and to the
// install's folder of helper programs.
#include "platform/ProgramNames.h"

#include <cstdio>
#include <cstring>

#include "platform/Platform.h"

namespace {

constexpr char workingDirectoryPrefix[] = "./";   // a path, so never searched on PATH
constexpr int workingDirectoryPrefixLength = sizeof workingDirectoryPrefix - 1;
constexpr char windowsProgramEnding[] = ".exe";
constexpr size_t windowsProgramEndingLength = sizeof windowsProgramEnding - 1;

char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The mapped name in lower case, without its ".exe" ending: the name programs are installed by.
void InstalledName(char* mapped)
{
    size_t length = std::strlen(mapped);
    for (size_t i = 0; i < length; ++i) mapped[i] = LowerCase(mapped[i]);
    if (length > windowsProgramEndingLength &&
        std::strcmp(mapped + length - windowsProgramEndingLength, windowsProgramEnding) == 0) {
        mapped[length - windowsProgramEndingLength] = '\0';
    }
}

// folder + "/" + name into out (no second slash when folder ends in one). False if it does not
// fit.
bool InFolder(char* out, const char* folder, const char* name)
{
    const size_t folderLength = std::strlen(folder);
    const char* separator = folder[folderLength - 1] == '/' ? "" : "/";
    const int length = std::snprintf(out, maxGamePathLength, "%s%s%s", folder, separator, name);
    return length >= 0 && length < maxGamePathLength;
}

// "./" + mapped into out; mapped leaves room for the prefix (see ProgramCandidates).
void InWorkingDirectory(char* out, const char* mapped)
{
    std::memcpy(out, workingDirectoryPrefix, workingDirectoryPrefixLength);
    std::memcpy(out + workingDirectoryPrefixLength, mapped, std::strlen(mapped) + 1);
}

}   // namespace

int ProgramCandidates(const char* name, const char* installFolder,
                      char candidates[maxProgramCandidates][maxGamePathLength])
{
    char mapped[maxGamePathLength];
    if (!MapFileName(name, mapped, maxGamePathLength - workingDirectoryPrefixLength)) return 0;
    int count = 0;
    InWorkingDirectory(candidates[count++], mapped);
    InstalledName(mapped);
    InWorkingDirectory(candidates[count], mapped);
    if (std::strcmp(candidates[0], candidates[count]) != 0) ++count;
    if (installFolder != nullptr && installFolder[0] != '\0' &&
        InFolder(candidates[count], installFolder, mapped)) {
        ++count;
    }
    return count;
}
