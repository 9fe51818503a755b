// The built-in program names of the game mapped to files in the working directory.
#include "platform/ProgramNames.h"

#include <cstring>

#include "platform/Platform.h"

namespace {

constexpr char windowsProgramEnding[] = ".exe";
constexpr size_t windowsProgramEndingLength = sizeof windowsProgramEnding - 1;

char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int ProgramCandidates(const char* name, char candidates[maxProgramCandidates][maxGamePathLength])
{
    char mapped[maxGamePathLength];
    constexpr int prefixLength = 2;   // "./": never searched on PATH
    if (!MapFileName(name, mapped, maxGamePathLength - prefixLength)) return 0;
    std::memcpy(candidates[0], "./", prefixLength);
    std::memcpy(candidates[0] + prefixLength, mapped, std::strlen(mapped) + 1);
    size_t length = std::strlen(mapped);
    for (size_t i = 0; i < length; ++i) mapped[i] = LowerCase(mapped[i]);
    if (length > windowsProgramEndingLength &&
        std::strcmp(mapped + length - windowsProgramEndingLength, windowsProgramEnding) == 0) {
        mapped[length - windowsProgramEndingLength] = '\0';
    }
    std::memcpy(candidates[1], "./", prefixLength);
    std::memcpy(candidates[1] + prefixLength, mapped, std::strlen(mapped) + 1);
    return std::strcmp(candidates[0], candidates[1]) == 0 ? 1 : 2;
}
