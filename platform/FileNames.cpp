// The game's file names on this file system, and opening and reading files by them.
//
// The game names its files Windows-style, relative to its working directory
// ("levels\levelmap1.lvl"). Only plain relative names are accepted: an absolute path, a drive
// letter or a ".." component would let a name reach outside the game's folder, so such names
// are refused rather than guessed at.
#include "platform/FileNames.h"

#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"

namespace {

constexpr char gameSeparator = '\\';
constexpr char pathSeparator = '/';

bool IsSeparator(char c) { return c == gameSeparator || c == pathSeparator; }

bool HasDriveLetter(const char* name)
{
    char c = name[0];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter && name[1] == ':';
}

// True if some component of name (split at either separator) is exactly "..".
bool HasParentComponent(const char* name)
{
    const char* start = name;
    for (const char* p = name;; ++p) {
        if (*p == '\0' || IsSeparator(*p)) {
            if (p - start == 2 && start[0] == '.' && start[1] == '.') return true;
            if (*p == '\0') return false;
            start = p + 1;
        }
    }
}

}  // namespace

int MapFileName(const char* gameName, char* out, int outSize)
{
    if (out != nullptr && outSize > 0) out[0] = '\0';
    if (gameName == nullptr || out == nullptr || outSize <= 0) return 0;
    if (gameName[0] == '\0' || IsSeparator(gameName[0]) || HasDriveLetter(gameName)) return 0;
    if (HasParentComponent(gameName)) return 0;
    size_t length = std::strlen(gameName);
    if (length >= static_cast<size_t>(outSize) || length >= maxGamePathLength) return 0;
    for (size_t i = 0; i < length; ++i) {
        out[i] = gameName[i] == gameSeparator ? pathSeparator : gameName[i];
    }
    out[length] = '\0';
    return 1;
}

std::FILE* OpenGameFile(const char* gameName, const char* mode)
{
    char path[maxGamePathLength];
    if (mode == nullptr || !MapFileName(gameName, path, sizeof path)) return nullptr;
    return std::fopen(path, mode);
}

ReadFileResult ReadGameFile(const char* gameName, size_t maxBytes, uint8_t** data, size_t* size)
{
    *data = nullptr;
    *size = 0;
    std::FILE* file = OpenGameFile(gameName, "rb");
    if (file == nullptr) return readFileNotFound;
    ReadFileResult result = readFileOk;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        result = readFileFailed;
    } else if (static_cast<unsigned long>(length) > maxBytes) {
        result = readFileTooLarge;
    } else {
        size_t byteCount = static_cast<size_t>(length);
        uint8_t* buffer = static_cast<uint8_t*>(std::malloc(byteCount > 0 ? byteCount : 1));
        if (buffer == nullptr || std::fread(buffer, 1, byteCount, file) != byteCount) {
            std::free(buffer);
            result = readFileFailed;
        } else {
            *data = buffer;
            *size = byteCount;
        }
    }
    std::fclose(file);
    return result;
}
