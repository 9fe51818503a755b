// SPDX-License-Identifier: MIT
// Opening the run's own files safely (see RunFiles.h).
#include "platform/RunFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileNames.h"

namespace {

constexpr mode_t runFileMode = 0644;
constexpr int reasonCapacity = 160;

// The identity of a file on this machine: two names with the same identity are one file.
struct FileIdentity {
    int32_t known;
    dev_t device;
    ino_t inode;
};

// The run files open for writing, by their stream; file null in a free entry. Written by
// CreateRunFile and CloseRunFile.
constexpr int maxRunFiles = 8;
struct RunFile {
    std::FILE* file;
    FileIdentity identity;
    const char* what;
};
RunFile runFiles[maxRunFiles];

// The input script of the run (known 0 while there is none); written by NoteRunInput.
FileIdentity runInput = {};

// The working directory the game was started in; empty while unknown.
char startFolder[maxRunPathLength];

FileIdentity IdentityOf(const struct stat& status)
{
    return FileIdentity{1, status.st_dev, status.st_ino};
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b)
{
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

// What a file that is not a regular file is, for the player.
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a directory, not a file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    return "not a regular file";
}

void Report(const char* what, const char* path, const char* reason, const char* consequence)
{
    std::fprintf(stderr, "%s %s: %s; %s\n", what, path, reason, consequence);
}

// What the run already has under identity ("input script", "trace", ...), or null.
const char* Conflict(const FileIdentity& identity)
{
    if (SameIdentity(identity, runInput)) return "input script";
    for (const RunFile& entry : runFiles) {
        if (entry.file != nullptr && SameIdentity(identity, entry.identity)) return entry.what;
    }
    return nullptr;
}

// Opens path for writing without emptying it and without waiting for a FIFO's reader. Returns
// the descriptor, or -1 with reason set.
int OpenForWriting(const char* path, const char** reason, char (&text)[reasonCapacity])
{
    struct stat status;
    if (stat(path, &status) == 0 && !S_ISREG(status.st_mode)) {
        *reason = KindOf(status.st_mode);
        return -1;
    }
    const int file = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          runFileMode);
    if (file < 0) {
        const int error = errno;
        if (error == ENXIO) *reason = KindOf(S_IFIFO);
        else if (error == EISDIR) *reason = KindOf(S_IFDIR);
        else {
            std::snprintf(text, sizeof text, "cannot create file (%s)", std::strerror(error));
            *reason = text;
        }
        return -1;
    }
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        *reason = KindOf(status.st_mode);
        close(file);
        return -1;
    }
    return file;
}

}   // namespace

void RememberStartFolder()
{
    if (getcwd(startFolder, sizeof startFolder) == nullptr) startFolder[0] = '\0';
}

void ForgetStartFolder() { startFolder[0] = '\0'; }

const char* StartFolderPath(const char* path, char* out, int outSize)
{
    if (path == nullptr || path[0] == '\0' || path[0] == '/' || startFolder[0] == '\0') return path;
    const int length = std::snprintf(out, outSize, "%s/%s", startFolder, path);
    return length >= 0 && length < outSize ? out : nullptr;
}

std::FILE* CreateRunFile(const char* path, const char* what, const char* consequence)
{
    if (path == nullptr || path[0] == '\0') return nullptr;
    char joined[maxRunPathLength];
    const char* where = StartFolderPath(path, joined, sizeof joined);
    if (where == nullptr) {
        Report(what, path, "the name is too long", consequence);
        return nullptr;
    }
    const char* reason = nullptr;
    char reasonText[reasonCapacity];
    const int file = OpenForWriting(where, &reason, reasonText);
    if (file < 0) {
        Report(what, path, reason, consequence);
        return nullptr;
    }
    struct stat status;
    fstat(file, &status);
    const FileIdentity identity = IdentityOf(status);
    const char* other = Conflict(identity);
    RunFile* entry = nullptr;
    for (RunFile& candidate : runFiles) {
        if (candidate.file == nullptr && entry == nullptr) entry = &candidate;
    }
    if (other != nullptr || entry == nullptr) {
        if (other != nullptr)
            std::snprintf(reasonText, sizeof reasonText, "the same file as the %s", other);
        Report(what, path, other != nullptr ? reasonText : "too many run files", consequence);
        close(file);
        return nullptr;
    }
    const int flags = fcntl(file, F_GETFL);
    std::FILE* stream = nullptr;
    if (ftruncate(file, 0) == 0 && flags >= 0 && fcntl(file, F_SETFL, flags & ~O_NONBLOCK) == 0)
        stream = fdopen(file, "w");
    if (stream == nullptr) {
        std::snprintf(reasonText, sizeof reasonText, "cannot create file (%s)",
                      std::strerror(errno));
        Report(what, path, reasonText, consequence);
        close(file);
        return nullptr;
    }
    *entry = RunFile{stream, identity, what};
    return stream;
}

int CloseRunFile(std::FILE* file)
{
    if (file == nullptr) return 0;
    for (RunFile& entry : runFiles) {
        if (entry.file == file) entry = RunFile{};
    }
    return std::fclose(file);
}

int OpenRunInput(const char* path, const char** reason)
{
    char joined[maxRunPathLength];
    const char* where = StartFolderPath(path, joined, sizeof joined);
    if (where == nullptr) {
        *reason = "the name is too long";
        return -1;
    }
    ReadFileResult result = readFileOk;
    const int file = OpenRegularFile(where, &result);
    if (file >= 0) return file;
    *reason = result == readFileNotRegular ? "not a regular file (a FIFO, a device or a directory)"
              : result == readFileDenied   ? "may not be read"
                                           : "cannot open file";
    return -1;
}

void NoteRunInput(int descriptor)
{
    struct stat status;
    runInput = fstat(descriptor, &status) == 0 ? IdentityOf(status) : FileIdentity{};
}

void ForgetRunInput() { runInput = FileIdentity{}; }
