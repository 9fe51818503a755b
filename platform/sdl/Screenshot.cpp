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
#include <semaphore.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/sdl/FramePng.h"
#include "platform/sdl/SdlState.h"

namespace {

constexpr const char* screenshotSubfolder = "Velmora";
constexpr const char* screenshotPrefix = "velmora-";
constexpr mode_t folderMode = 0755;
constexpr mode_t fileMode = 0644;
constexpr int maxNameSuffix = 999;             // velmora-...-2.png up to -999.png
constexpr int stampLength = 16;                // "YYYYMMDD-HHMMSS" and its terminator
constexpr int maxUserDirsLine = 1024;
constexpr long finishPollNanoseconds = 1000000;

constexpr char picturesKey[] = "XDG_PICTURES_DIR=";
constexpr char homeVariable[] = "$HOME";

// The screenshot on its way. The game's thread fills it while busy is 0 and then sets busy;
// the writer thread reads it and clears busy when the file is done.
struct ScreenshotJob {
    ScreenshotFrame frame;
    char stamp[stampLength];                   // when the key was pressed, local time
    char lastPath[maxScreenshotPathLength];    // the file written last; empty after a failure
};
ScreenshotJob job;

// The writer thread: started at the first screenshot, then waiting on jobReady for ever.
struct WriterState {
    std::atomic<int32_t> busy;                 // 1 from the hand-over until the file is done
    int32_t started;                           // 1 once the thread runs
    sem_t jobReady;                            // posted once per screenshot
};
WriterState writer;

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
    if (std::strncmp(line, homeVariable, homeLength) == 0 && (line[homeLength] == '/' || line[homeLength] == '"')) {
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
                 : IsAbsolute(home)      ? Format(file, sizeof file, "%s/.config/user-dirs.dirs", home)
                                         : false;
    std::FILE* dirs = named ? std::fopen(file, "r") : nullptr;
    if (dirs == nullptr) return false;
    char line[maxUserDirsLine];
    char value[maxScreenshotPathLength];
    bool found = false;
    bool lineStart = true;
    while (std::fgets(line, sizeof line, dirs) != nullptr) {
        // Only whole lines count: the rest of an overlong line is skipped, never read as a line.
        bool parse = lineStart;
        lineStart = std::strchr(line, '\n') != nullptr;
        if (parse && ParsePicturesLine(line, home, value, sizeof value)) {
            found = !(IsAbsolute(home) && SameFolder(value, home)) && Format(out, outSize, "%s", value);
        }
    }
    std::fclose(dirs);
    return found;
}

// The path of the next free file name in folder: velmora-STAMP.png, then -2, -3, ... The file
// is created here (exclusively, so no existing file is ever overwritten) and returned open.
std::FILE* CreateScreenshotFile(const char* folder, const char* stamp, char* path, size_t pathSize)
{
    for (int suffix = 1; suffix <= maxNameSuffix; ++suffix) {
        bool fits = suffix == 1 ? Format(path, pathSize, "%s/%s%s.png", folder, screenshotPrefix, stamp)
                                : Format(path, pathSize, "%s/%s%s-%d.png", folder, screenshotPrefix, stamp, suffix);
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
void WriteJob()
{
    char base[maxScreenshotPathLength];
    char folder[maxScreenshotPathLength];
    char path[maxScreenshotPathLength];
    job.lastPath[0] = '\0';
    if (!ScreenshotFolder(base, sizeof base) ||
        !Format(folder, sizeof folder, "%s/%s", base, screenshotSubfolder)) {
        std::fprintf(stderr, "screenshot: no folder to write it to (is HOME set?)\n");
        return;
    }
    if (mkdir(folder, folderMode) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "screenshot: cannot create %s: %s\n", folder, std::strerror(errno));
        return;
    }
    std::FILE* file = CreateScreenshotFile(folder, job.stamp, path, sizeof path);
    if (file == nullptr) {
        std::fprintf(stderr, "screenshot: cannot create a file in %s: %s\n", folder, std::strerror(errno));
        return;
    }
    bool written = WriteScreenshotPng(file, &job.frame) == 1;
    if (std::fclose(file) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "screenshot: %s could not be written\n", path);
        unlink(path);
        return;
    }
    std::snprintf(job.lastPath, sizeof job.lastPath, "%s", path);
    std::fprintf(stderr, "screenshot: %s\n", path);
}

void* RunWriter(void*)
{
    for (;;) {
        while (sem_wait(&writer.jobReady) != 0) {}   // only EINTR can end the wait early
        WriteJob();
        writer.busy.store(0, std::memory_order_release);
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

void StampNow(char* out, size_t outSize)
{
    std::time_t now = std::time(nullptr);
    std::tm local;
    if (localtime_r(&now, &local) == nullptr || std::strftime(out, outSize, "%Y%m%d-%H%M%S", &local) == 0) {
        Format(out, outSize, "%lld", static_cast<long long>(now));
    }
}

}  // namespace

int ScreenshotFolder(char* out, int outSize)
{
    if (out == nullptr || outSize <= 0) return 0;
    const size_t size = static_cast<size_t>(outSize);
    const char* home = std::getenv("HOME");
    if (!IsAbsolute(home)) home = nullptr;
    char candidate[maxScreenshotPathLength];
    bool found = (PicturesFromUserDirs(home, candidate, sizeof candidate) && IsFolder(candidate)) ||
                 (home != nullptr && Format(candidate, sizeof candidate, "%s/Pictures", home) && IsFolder(candidate));
    if (!found) {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        const char* fallback = IsAbsolute(dataHome) && IsFolder(dataHome) ? dataHome : home;
        found = fallback != nullptr && IsFolder(fallback) && Format(candidate, sizeof candidate, "%s", fallback);
    }
    if (found && Format(out, size, "%s", candidate)) return 1;
    out[0] = '\0';
    return 0;
}

int CopyScreenshotFrame(const DrawingSurface* surface, const uint32_t* palette, ScreenshotFrame* frame)
{
    if (surface == nullptr || surface->pixels == nullptr || frame == nullptr) return 0;
    if (surface->bitsPerPixel != 8 && surface->bitsPerPixel != 16) return 0;
    if (surface->width <= 0 || surface->width > displayWidth || surface->height <= 0 ||
        surface->height > displayHeight) {
        return 0;
    }
    const int32_t rowBytes = surface->width * (surface->bitsPerPixel / 8);
    for (int32_t y = 0; y < surface->height; ++y) {
        std::memcpy(frame->pixels + static_cast<intptr_t>(y) * rowBytes,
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
    uint32_t argbRow[displayWidth];
    uint8_t rgbRow[displayWidth * pngRgbBytes];
    const PngFrame png = {frame->width, frame->height, frame->bitsPerPixel, frame->rowBytes,
                          frame->pixels, frame->palette};
    return WriteFramePng(file, png, pngDefaultCompression, argbRow, rgbRow) ? 1 : 0;
}

int TakeScreenshot()
{
    if (writer.busy.load(std::memory_order_acquire) != 0) {
        std::fprintf(stderr, "screenshot skipped: the last one is still being written\n");
        return 0;
    }
    if (!videoState.hasMode || !CopyScreenshotFrame(&backSurface, displayPalette, &job.frame)) {
        std::fprintf(stderr, "screenshot skipped: no picture on the screen\n");
        return 0;
    }
    StampNow(job.stamp, sizeof job.stamp);
    writer.busy.store(1, std::memory_order_release);
    if (StartWriter()) {
        sem_post(&writer.jobReady);
    } else {
        WriteJob();   // no thread to be had: the game waits this once
        writer.busy.store(0, std::memory_order_release);
    }
    return 1;
}

void FinishScreenshots()
{
    const timespec pause = {0, finishPollNanoseconds};
    while (writer.busy.load(std::memory_order_acquire) != 0) nanosleep(&pause, nullptr);
}

const char* LastScreenshotPath() { return job.lastPath; }
