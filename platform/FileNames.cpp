// SPDX-License-Identifier: MIT
// The game's file names on this file system, and opening and reading files by them.
//
// The game names its files Windows-style, relative to its working directory
// ("levels\levelmap1.lvl"). Only plain relative names are accepted: an absolute path, a drive
// letter or a ".." component would let a name reach outside the game's folder, so such names
// are refused rather than guessed at.
#include "platform/FileNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"

namespace {

constexpr char gameSeparator = '\\';
constexpr char pathSeparator = '/';
constexpr int maxOpenModeLength = 8;   // an fopen mode with the close-on-exec flag added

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

}   // namespace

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

int OpenRegularFile(const char* path, ReadFileResult* result)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        *result = errno == EACCES || errno == EPERM   ? readFileDenied
                  : errno == ENXIO || errno == ENODEV ? readFileNotRegular
                                                      : readFileNotFound;
        return -1;
    }
    struct stat status;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        *result = readFileNotRegular;
        return -1;
    }
    const int flags = fcntl(file, F_GETFL);
    if (flags < 0 || fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(file);
        *result = readFileFailed;
        return -1;
    }
    *result = readFileOk;
    return file;
}

// Files read by the game are regular files only; anything else cannot be opened. Every file
// is opened close-on-exec: a program the game starts inherits none of them.
std::FILE* OpenGameFile(const char* gameName, const char* mode)
{
    char path[maxGamePathLength];
    if (mode == nullptr || !MapFileName(gameName, path, sizeof path)) return nullptr;
    if (mode[0] == 'r' && std::strchr(mode, '+') == nullptr) {
        ReadFileResult result = readFileOk;
        const int file = OpenRegularFile(path, &result);
        if (file < 0) return nullptr;
        std::FILE* stream = fdopen(file, mode);
        if (stream == nullptr) close(file);
        return stream;
    }
    char closingMode[maxOpenModeLength];
    if (std::snprintf(closingMode, sizeof closingMode, "%se", mode) >= int(sizeof closingMode))
        return nullptr;
    return std::fopen(path, closingMode);
}

ReadFileResult ReadGameFile(const char* gameName, size_t maxBytes, uint8_t** data, size_t* size)
{
    *data = nullptr;
    *size = 0;
    char path[maxGamePathLength];
    if (!MapFileName(gameName, path, sizeof path)) return readFileNotFound;
    ReadFileResult result = readFileOk;
    const int descriptor = OpenRegularFile(path, &result);
    if (descriptor < 0) return result;
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        close(descriptor);
        return readFileFailed;
    }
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
