// SPDX-License-Identifier: MIT
// Start-up cost against reading the same bytes from disk, on the generated data (content
// generation is not part of it):
//   BM_ReadDataFiles          a plain read of every data file, whole (the yardstick);
//   BM_LoadPicturesAndContent the fourteen pictures and LoadContent (meshes, graphs, tables,
//                             working buffers), in this process;
//   BM_StartToFirstFrame      the game binary from process start on SDL's dummy drivers, through
//                             the first presented frame (VELMORA_FRAMES=1) to its exit;
//   BM_PlatformToFirstFrame   the same for a program that only starts our platform, sets the
//                             game's display mode and presents one blank frame: the floor that
//                             process start, the shared libraries and SDL set;
// and, from disk, with the data files put out of the file cache before every round (as after a
// reboot; programs and libraries stay cached):
//   BM_ReadDataFilesCold      the plain read;
//   BM_StartToFirstFrameCold  the game to its first frame.
// Each start-up reports its time as a multiple of the read's in the same run (counter
// "timesRead", cold against cold); the goal is a few times at most. The cold rounds report
// "cachedBefore", the share of the data's bytes still in the cache when a round starts (0 when
// the eviction worked).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ContentStartup.h"
#include "app/MouseSetup.h"
#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "platform/Platform.h"

extern char** environ;

namespace {

const char* const dataFolders[] = {"bitmaps", "Meshes", "courses", "levels", "WAVE"};

// The start-up's pictures, in its order ("Choosetex" twice, as two pictures).
const char* const startupPictures[] = {
    "bitmaps\\backgr1.bmp",   "bitmaps\\Choosetex.bmp", "bitmaps\\Startup.bmp",
    "bitmaps\\Main1.bmp",     "bitmaps\\Main2.bmp",     "bitmaps\\Main3.bmp",
    "bitmaps\\Choose.bmp",    "bitmaps\\Choosetex.bmp", "bitmaps\\Loser.bmp",
    "bitmaps\\NotGood.bmp",   "bitmaps\\Winner.bmp",    "bitmaps\\Preis.bmp",
    "bitmaps\\NextLevel.bmp", "bitmaps\\Exit.bmp",
};
constexpr int startupPictureCount = sizeof startupPictures / sizeof startupPictures[0];

// Nanoseconds per plain read of the data files, measured by BM_ReadDataFiles (warm) and
// BM_ReadDataFilesCold.
double readNanoseconds = 0.0;
double coldReadNanoseconds = 0.0;

// Every file of the data folders, as paths relative to the data folder.
std::vector<std::string> DataFiles()
{
    std::vector<std::string> files;
    for (const char* folder : dataFolders) {
        DIR* dir = opendir((std::string(VELMORA_DATA_DIR) + "/" + folder).c_str());
        if (dir == nullptr) continue;
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') files.push_back(std::string(folder) + "/" + entry->d_name);
        }
        closedir(dir);
    }
    return files;
}

bool EnterDataFolder()
{
    return chdir(VELMORA_DATA_DIR) == 0 && access("levels/levelmap1.lvl", R_OK) == 0;
}

void RecordRatio(benchmark::State& state, double nanoseconds, double yardstick)
{
    if (yardstick > 0.0) state.counters["timesRead"] = nanoseconds / yardstick;
}

// Puts every data file out of the file cache: written back first (fresh content may not be on
// disk yet), then dropped. Needs no privileges; pages in use elsewhere may stay.
void EvictDataFiles(const std::vector<std::string>& files)
{
    for (const std::string& name : files) {
        const int file = open(name.c_str(), O_RDONLY);
        if (file < 0) continue;
        fdatasync(file);
        posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
        close(file);
    }
}

// Bytes of the data files held in the file cache, and their total size.
void CachedBytes(const std::vector<std::string>& files, double* cached, double* total)
{
    const long page = sysconf(_SC_PAGESIZE);
    *cached = 0.0;
    *total = 0.0;
    std::vector<unsigned char> resident;
    for (const std::string& name : files) {
        const int file = open(name.c_str(), O_RDONLY);
        struct stat status;
        if (file < 0 || fstat(file, &status) != 0 || status.st_size == 0) {
            if (file >= 0) close(file);
            continue;
        }
        const size_t size = static_cast<size_t>(status.st_size);
        void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, file, 0);
        close(file);
        if (map == MAP_FAILED) continue;
        resident.assign((size + page - 1) / page, 0);
        if (mincore(map, size, resident.data()) == 0) {
            for (size_t i = 0; i < resident.size(); ++i) {
                if (resident[i] & 1)
                    *cached += static_cast<double>(i + 1 < resident.size() ? page
                                                                           : size - i * page);
            }
        }
        *total += static_cast<double>(size);
        munmap(map, size);
    }
}

// Empties the cache of the data files with the timing paused, and adds up how much of the
// data it could not put out.
void EvictUntimed(benchmark::State& state, const std::vector<std::string>& files,
                  double* cachedShare)
{
    state.PauseTiming();
    EvictDataFiles(files);
    double cached = 0.0, total = 0.0;
    CachedBytes(files, &cached, &total);
    if (total > 0.0) *cachedShare += cached / total;
    state.ResumeTiming();
}

// Reads every file whole into buffer; returns the bytes read.
size_t ReadAll(const std::vector<std::string>& files, std::vector<char>& buffer)
{
    size_t bytes = 0;
    for (const std::string& name : files) {
        std::FILE* file = std::fopen(name.c_str(), "rb");
        if (file == nullptr) continue;
        size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) bytes += got;
        std::fclose(file);
    }
    benchmark::DoNotOptimize(buffer.data());
    return bytes;
}

double NanosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
        .count();
}

// Times the plain read of every data file and keeps it as the yardstick. With cold set, the
// files are put out of the file cache before every round (untimed): the read is from disk.
void TimeRead(benchmark::State& state, bool cold, double* yardstick)
{
    if (!EnterDataFolder()) {
        state.SkipWithError("no generated data folder");
        return;
    }
    const std::vector<std::string> files = DataFiles();
    std::vector<char> buffer(size_t{1} << 20);
    size_t bytes = 0;
    double cachedShare = 0.0;
    double nanoseconds = 0.0;
    for (auto _ : state) {
        if (cold) EvictUntimed(state, files, &cachedShare);
        const auto start = std::chrono::steady_clock::now();
        bytes = ReadAll(files, buffer);
        nanoseconds += NanosecondsSince(start);
    }
    const double rounds = static_cast<double>(state.iterations());
    *yardstick = nanoseconds / rounds;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["files"] = static_cast<double>(files.size());
    if (cold) state.counters["cachedBefore"] = cachedShare / rounds;
}

void BM_ReadDataFiles(benchmark::State& state) { TimeRead(state, false, &readNanoseconds); }
BENCHMARK(BM_ReadDataFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loaders print the mesh counts, as the game does; that goes to /dev/null here, inside the
// timed part, so that the benchmark's own report stays readable.
struct QuietStandardOutput {
    int saved = dup(STDOUT_FILENO);
    QuietStandardOutput()
    {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStandardOutput()
    {
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
};

void BM_LoadPicturesAndContent(benchmark::State& state)
{
    if (!EnterDataFolder()) {
        state.SkipWithError("no generated data folder");
        return;
    }
    Picture* loaded[startupPictureCount] = {};
    double nanoseconds = 0.0;
    for (auto _ : state) {
        FreeContent();   // a second LoadContent expects the working buffers freed
        QuietStandardOutput quiet;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < startupPictureCount; ++i)
            loaded[i] = LoadPicture(startupPictures[i], 1);
        LoadContent();
        std::fflush(stdout);
        const double elapsed = NanosecondsSince(start);
        nanoseconds += elapsed;
        state.SetIterationTime(elapsed * 1e-9);
        // Undone outside the timing; the content of the last round stays loaded.
        RestoreMouse();
        for (Picture*& picture : loaded) {
            FreePicture(picture);
            picture = nullptr;
        }
    }
    RecordRatio(state, nanoseconds / static_cast<double>(state.iterations()), readNanoseconds);
}
BENCHMARK(BM_LoadPicturesAndContent)->Unit(benchmark::kMillisecond)->UseManualTime();

// Runs program (the game, or the platform alone) once in the data folder until the end of its
// first pass. Returns false when it cannot be started or does not end cleanly.
bool RunToFirstFrame(const char* path)
{
    std::vector<std::string> settings = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                         "VELMORA_FRAMES=1", "VELMORA_SEED=1"};
    std::vector<char*> environment;
    for (std::string& setting : settings) environment.push_back(setting.data());
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv,
                                    environment.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Times program from process start through its first frame, as a multiple of the read. With
// cold set, the data files are put out of the file cache before every round (untimed), and the
// yardstick is the read from disk.
void TimeToFirstFrame(benchmark::State& state, const char* program, bool cold)
{
    if (!EnterDataFolder() || access(program, X_OK) != 0) {
        state.SkipWithError("no program binary or no generated data folder");
        return;
    }
    const std::vector<std::string> files = DataFiles();
    double cachedShare = 0.0;
    double nanoseconds = 0.0;
    for (auto _ : state) {
        if (cold) EvictUntimed(state, files, &cachedShare);
        const auto start = std::chrono::steady_clock::now();
        if (!RunToFirstFrame(program)) {
            state.SkipWithError("the program did not run cleanly");
            return;
        }
        nanoseconds += NanosecondsSince(start);
    }
    const double rounds = static_cast<double>(state.iterations());
    RecordRatio(state, nanoseconds / rounds, cold ? coldReadNanoseconds : readNanoseconds);
    if (cold) state.counters["cachedBefore"] = cachedShare / rounds;
}

void BM_StartToFirstFrame(benchmark::State& state) { TimeToFirstFrame(state, VELMORA_GAME, false); }
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlatformToFirstFrame(benchmark::State& state)
{
    TimeToFirstFrame(state, VELMORA_PLATFORM_ONLY, false);
}
BENCHMARK(BM_PlatformToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadDataFilesCold(benchmark::State& state) { TimeRead(state, true, &coldReadNanoseconds); }
BENCHMARK(BM_ReadDataFilesCold)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartToFirstFrameCold(benchmark::State& state)
{
    TimeToFirstFrame(state, VELMORA_GAME, true);
}
BENCHMARK(BM_StartToFirstFrameCold)->Unit(benchmark::kMillisecond)->Iterations(20);

}   // namespace
