// SPDX-License-Identifier: MIT
// Screenshots (see Screenshot.h): the frame is copied on the game's thread, then named, encoded
// and written on a writer thread of its own.
//
// Why a thread: encoding a 640 x 480 frame at the usual PNG compression takes several
// milliseconds (bench/Screenshot.cpp), and the folder may be slow to write, while a paced pass
// has 33 ms for everything. The copy the game's thread makes takes a fraction of a
// millisecond. The thread and the frame buffer are made once; the PNG library allocates for
// itself on the writer thread only.
#include "platform/sdl/Screenshot.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/FileNames.h"
#include "platform/sdl/FramePng.h"
#include "platform/sdl/SdlState.h"

namespace {

constexpr const char* screenshotSubfolder = "Velmora";         // in a pictures or home folder
constexpr const char* dataSubfolder = "velmora/screenshots";   // in the XDG data folder
constexpr const char* screenshotPrefix = "velmora-";
constexpr mode_t folderMode = 0755;
constexpr mode_t fileMode = 0644;
constexpr int maxNameSuffix = 999;   // velmora-...-2.png up to -999.png
constexpr int stampLength = 16;      // "YYYYMMDD-HHMMSS" and its terminator
constexpr int maxUserDirsLine = 1024;
constexpr int passwordRecordSize = 4096;   // room for one password database entry
constexpr long finishPollNanoseconds = 1000000;
constexpr long nanosecondsPerMillisecond = 1000000;

constexpr char picturesKey[] = "XDG_PICTURES_DIR=";
constexpr char homeVariable[] = "$HOME";

// Screenshots on their way, in the order of the key presses: a ring of jobs. The game's thread
// fills jobs[(first + pending) % length] and then raises pending; the writer thread writes
// jobs[first], then moves first on and lowers pending. Presses in quick succession wait their
// turn; only a press with every job still waiting is refused.
constexpr int screenshotQueueLength = 4;

struct ScreenshotJob {
    ScreenshotFrame frame;
    char stamp[stampLength];   // when the key was pressed, local time
};
ScreenshotJob jobs[screenshotQueueLength];

// The file written last; empty after a failure. Written by the writer thread.
char lastPath[maxScreenshotPathLength];

// The writer thread: started at the first screenshot, then waiting on jobReady for ever.
struct WriterState {
    std::atomic<int32_t> pending;   // jobs handed over and not yet done
    int32_t first;                  // the job the writer works on next (its own)
    int32_t next;                   // the job the next press fills (the game's)
    int32_t started;                // 1 once the thread runs
    sem_t jobReady;                 // posted once per screenshot
};
WriterState writer;

// How long the end of the process waits for screenshots on their way: a folder that blocks
// (a hung network mount, a FIFO in its way) must not keep the game from ending.
constexpr long finishWaitMilliseconds = 3000;

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

bool IsFolder(const char* path)
{
    struct stat info;
    return path != nullptr && path[0] != '\0' && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// snprintf into out; false (out then empty) when the result does not fit.
template <typename... Args>
bool Format(char* out, size_t outSize, const char* format, Args... args)
{
    int length = std::snprintf(out, outSize, format, args...);
    if (length >= 0 && static_cast<size_t>(length) < outSize) return true;
    if (outSize > 0) out[0] = '\0';
    return false;
}

// The length of path without its trailing slashes (a lone "/" keeps its slash).
size_t TrimmedLength(const char* path)
{
    size_t length = std::strlen(path);
    while (length > 1 && path[length - 1] == '/') --length;
    return length;
}

bool SameFolder(const char* a, const char* b)
{
    size_t length = TrimmedLength(a);
    return length == TrimmedLength(b) && std::strncmp(a, b, length) == 0;
}

// The value of an XDG_PICTURES_DIR="..." line, with "$HOME" at its start expanded and
// backslash escapes resolved. False for any other line, an unclosed quote, a value that is
// neither "$HOME/..." nor absolute, or one that does not fit.
bool ParsePicturesLine(const char* line, const char* home, char* out, size_t outSize)
{
    while (*line == ' ' || *line == '\t') ++line;
    if (std::strncmp(line, picturesKey, sizeof picturesKey - 1) != 0) return false;
    line += sizeof picturesKey - 1;
    if (*line++ != '"') return false;
    size_t length = 0;
    const size_t homeLength = sizeof homeVariable - 1;
    if (std::strncmp(line, homeVariable, homeLength) == 0 &&
        (line[homeLength] == '/' || line[homeLength] == '"')) {
        if (!IsAbsolute(home) || !Format(out, outSize, "%s", home)) return false;
        length = std::strlen(out);
        line += homeLength;
    } else if (*line != '/') {
        return false;
    }
    for (; *line != '"'; ++line) {
        if (*line == '\\' && line[1] != '\0') ++line;
        if (*line == '\0' || *line == '\n' || length + 1 >= outSize) return false;
        out[length++] = *line;
    }
    out[length] = '\0';
    return true;
}

// XDG_PICTURES_DIR from user-dirs.dirs. The file is shell syntax: the last assignment wins.
bool PicturesFromUserDirs(const char* home, char* out, size_t outSize)
{
    char file[maxScreenshotPathLength];
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    bool named = IsAbsolute(configHome) ? Format(file, sizeof file, "%s/user-dirs.dirs", configHome)
                 : IsAbsolute(home) ? Format(file, sizeof file, "%s/.config/user-dirs.dirs", home)
                                    : false;
    ReadFileResult opened = readFileOk;
    const int descriptor = named ? OpenRegularFile(file, &opened) : -1;   // never waits on a FIFO
    std::FILE* dirs = descriptor >= 0 ? fdopen(descriptor, "r") : nullptr;
    if (dirs == nullptr) {
        if (descriptor >= 0) close(descriptor);
        return false;
    }
    char line[maxUserDirsLine];
    char value[maxScreenshotPathLength];
    bool found = false;
    bool lineStart = true;
    while (std::fgets(line, sizeof line, dirs) != nullptr) {
        // Only whole lines count: the rest of an overlong line is skipped, never read as a line.
        bool parse = lineStart;
        lineStart = std::strchr(line, '\n') != nullptr;
        if (parse && ParsePicturesLine(line, home, value, sizeof value)) {
            found = !(IsAbsolute(home) && SameFolder(value, home)) &&
                    Format(out, outSize, "%s", value);
        }
    }
    std::fclose(dirs);
    return found;
}

// Creates folder and the folders it lies in that do not exist yet. False when one cannot be.
bool MakeFolders(const char* folder)
{
    char path[maxScreenshotPathLength];
    if (!Format(path, sizeof path, "%s", folder)) return false;
    for (char* slash = std::strchr(path + 1, '/');; slash = std::strchr(slash + 1, '/')) {
        if (slash != nullptr) *slash = '\0';
        if (mkdir(path, folderMode) != 0 && errno != EEXIST) return false;
        if (slash == nullptr) return IsFolder(path);
        *slash = '/';
    }
}

// The path of the next free file name in folder: velmora-STAMP.png, then -2, -3, ... The file
// is created here (exclusively, so no existing file is ever overwritten) and returned open.
std::FILE* CreateScreenshotFile(const char* folder, const char* stamp, char* path, size_t pathSize)
{
    for (int suffix = 1; suffix <= maxNameSuffix; ++suffix) {
        bool fits = suffix == 1
                        ? Format(path, pathSize, "%s/%s%s.png", folder, screenshotPrefix, stamp)
                        : Format(path, pathSize, "%s/%s%s-%d.png", folder, screenshotPrefix, stamp,
                                 suffix);
        if (!fits) return nullptr;
        int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, fileMode);
        if (fd >= 0) {
            std::FILE* file = fdopen(fd, "wb");
            if (file == nullptr) close(fd);
            return file;
        }
        if (errno != EEXIST) return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}

// Names, creates and writes the file of the job. Runs on the writer thread.
void WriteJob(const ScreenshotJob& job)
{
    char folder[maxScreenshotPathLength];
    char path[maxScreenshotPathLength];
    lastPath[0] = '\0';
    if (!ScreenshotFolder(folder, sizeof folder)) {
        std::fprintf(stderr,
                     "screenshot: not written: no pictures folder, data folder or home folder\n");
        return;
    }
    if (!MakeFolders(folder)) {
        std::fprintf(stderr, "screenshot: cannot create %s: %s\n", folder, std::strerror(errno));
        return;
    }
    std::FILE* file = CreateScreenshotFile(folder, job.stamp, path, sizeof path);
    if (file == nullptr) {
        std::fprintf(stderr, "screenshot: cannot create a file in %s: %s\n", folder,
                     std::strerror(errno));
        return;
    }
    bool written = WriteScreenshotPng(file, &job.frame) == 1;
    if (std::fclose(file) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "screenshot: %s could not be written\n", path);
        unlink(path);
        return;
    }
    std::snprintf(lastPath, sizeof lastPath, "%s", path);
    std::fprintf(stderr, "screenshot: %s\n", path);
}

void* RunWriter(void*)
{
    for (;;) {
        while (sem_wait(&writer.jobReady) != 0) {}   // only EINTR can end the wait early
        WriteJob(jobs[writer.first]);
        writer.first = (writer.first + 1) % screenshotQueueLength;
        writer.pending.fetch_sub(1, std::memory_order_release);
    }
    return nullptr;
}

bool StartWriter()
{
    if (writer.started) return true;
    if (sem_init(&writer.jobReady, 0, 0) != 0) return false;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, RunWriter, nullptr) != 0) {
        sem_destroy(&writer.jobReady);
        return false;
    }
    pthread_detach(thread);
    std::atexit(FinishScreenshots);
    writer.started = 1;
    return true;
}

// HOME when it is absolute; otherwise the home folder of the user in the password database,
// as other programs do; null when neither gives an absolute path.
const char* HomeFolder(char* entry, size_t entrySize)
{
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return home;
    char records[passwordRecordSize];
    passwd user;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &user, records, sizeof records, &found) != 0 || found == nullptr)
        return nullptr;
    return IsAbsolute(user.pw_dir) && Format(entry, entrySize, "%s", user.pw_dir) ? entry : nullptr;
}

void StampNow(char* out, size_t outSize)
{
    std::time_t now = std::time(nullptr);
    std::tm local;
    if (localtime_r(&now, &local) == nullptr ||
        std::strftime(out, outSize, "%Y%m%d-%H%M%S", &local) == 0) {
        Format(out, outSize, "%lld", static_cast<long long>(now));
    }
}

}   // namespace

int ScreenshotFolder(char* out, int outSize)
{
    if (out == nullptr || outSize <= 0) return 0;
    const size_t size = static_cast<size_t>(outSize);
    char homeEntry[maxScreenshotPathLength];
    const char* home = HomeFolder(homeEntry, sizeof homeEntry);
    char candidate[maxScreenshotPathLength];
    const char* subfolder = screenshotSubfolder;
    bool found = (PicturesFromUserDirs(home, candidate, sizeof candidate) && IsFolder(candidate)) ||
                 (home != nullptr && Format(candidate, sizeof candidate, "%s/Pictures", home) &&
                  IsFolder(candidate));
    if (!found) {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        found = IsAbsolute(dataHome)
                    ? IsFolder(dataHome) && Format(candidate, sizeof candidate, "%s", dataHome)
                    : home != nullptr &&
                          Format(candidate, sizeof candidate, "%s/.local/share", home) &&
                          IsFolder(candidate);
        if (found) subfolder = dataSubfolder;
    }
    if (!found) found = IsFolder(home) && Format(candidate, sizeof candidate, "%s", home);
    if (found && Format(out, size, "%s/%s", candidate, subfolder)) return 1;
    out[0] = '\0';
    return 0;
}

int CopyScreenshotFrame(const DrawingSurface* surface, const uint32_t* palette,
                        ScreenshotFrame* frame)
{
    if (surface == nullptr || surface->pixels == nullptr || frame == nullptr) return 0;
    if (surface->bitsPerPixel != 8 && surface->bitsPerPixel != 16) return 0;
    if (surface->width <= 0 || surface->width > maxFrameWidth || surface->height <= 0 ||
        surface->height > maxFrameHeight) {
        return 0;
    }
    const int32_t rowBytes = surface->width * (surface->bitsPerPixel / 8);
    const size_t bytes = static_cast<size_t>(rowBytes) * surface->height;
    uint8_t* pixels = bytes <= sizeof frame->pixels ? frame->pixels : frame->largePixels;
    if (pixels == nullptr || (pixels == frame->largePixels && bytes > frame->largeBytes)) return 0;
    for (int32_t y = 0; y < surface->height; ++y) {
        std::memcpy(pixels + static_cast<intptr_t>(y) * rowBytes,
                    surface->pixels + static_cast<intptr_t>(y) * surface->rowBytes, rowBytes);
    }
    if (surface->bitsPerPixel == 8) {
        if (palette == nullptr) return 0;
        std::memcpy(frame->palette, palette, sizeof frame->palette);
    }
    frame->width = surface->width;
    frame->height = surface->height;
    frame->bitsPerPixel = surface->bitsPerPixel;
    frame->rowBytes = rowBytes;
    return 1;
}

int WriteScreenshotPng(std::FILE* file, const ScreenshotFrame* frame)
{
    if (file == nullptr || frame == nullptr) return 0;
    static thread_local uint32_t argbRow[maxFrameWidth];
    static thread_local uint8_t rgbRow[maxFrameWidth * pngRgbBytes];
    const size_t bytes = static_cast<size_t>(frame->rowBytes) * frame->height;
    const uint8_t* pixels = bytes <= sizeof frame->pixels ? frame->pixels : frame->largePixels;
    if (pixels == nullptr) return 0;
    const PngFrame png = {frame->width,    frame->height, frame->bitsPerPixel,
                          frame->rowBytes, pixels,        frame->palette};
    return WriteFramePng(file, png, pngDefaultCompression, argbRow, rgbRow) ? 1 : 0;
}

int SizeScreenshotBuffers(int32_t width, int32_t height)
{
    const size_t bytes = static_cast<size_t>(width) * height;
    for (ScreenshotJob& job : jobs) {
        if (bytes <= sizeof job.frame.pixels || job.frame.largeBytes >= bytes) continue;
        delete[] job.frame.largePixels;
        job.frame.largePixels = new (std::nothrow) uint8_t[bytes];
        job.frame.largeBytes = job.frame.largePixels != nullptr ? bytes : 0;
        if (job.frame.largePixels == nullptr) return 0;
    }
    return 1;
}

int TakeScreenshot()
{
    if (writer.pending.load(std::memory_order_acquire) >= screenshotQueueLength) {
        std::fprintf(stderr, "screenshot skipped: %d are still being written\n",
                     screenshotQueueLength);
        return 0;
    }
    ScreenshotJob& job = jobs[writer.next];
    if (!videoState.hasMode || !CopyScreenshotFrame(&backSurface, displayPalette, &job.frame)) {
        std::fprintf(stderr, "screenshot skipped: no picture on the screen\n");
        return 0;
    }
    StampNow(job.stamp, sizeof job.stamp);
    if (StartWriter()) {
        writer.next = (writer.next + 1) % screenshotQueueLength;
        writer.pending.fetch_add(1, std::memory_order_release);
        sem_post(&writer.jobReady);
    } else {
        WriteJob(job);   // no thread to be had: the game waits this once
    }
    return 1;
}

void FinishScreenshots()
{
    const timespec pause = {0, finishPollNanoseconds};
    for (long waited = 0; writer.pending.load(std::memory_order_acquire) != 0; ++waited) {
        if (waited * finishPollNanoseconds >= finishWaitMilliseconds * nanosecondsPerMillisecond) {
            std::fprintf(stderr, "screenshot: %d not written: the folder did not answer in time\n",
                         static_cast<int>(writer.pending.load()));
            return;
        }
        nanosleep(&pause, nullptr);
    }
}

const char* LastScreenshotPath() { return lastPath; }
