// Start-up cost against reading the same bytes from disk, on the generated data (content
// generation is not part of it):
//   BM_ReadDataFiles          a plain read of every data file, whole (the yardstick);
//   BM_LoadPicturesAndContent the fourteen pictures and LoadContent (meshes, graphs, tables,
//                             working buffers), in this process;
//   BM_StartToFirstFrame      the game binary from process start on SDL's dummy drivers, through
//                             the first presented frame (VELMORA_FRAMES=1) to its exit.
// The last two report their time as a multiple of the read's in the same run (counter
// "timesRead"); the goal is a few times at most. The read runs first, so the file cache is warm
// for all three.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "content/MeshCatalogue.h"
#include "platform/Platform.h"

extern char** environ;

namespace {

const char* const dataFolders[] = {"bitmaps", "Meshes", "courses", "levels", "WAVE"};

// The start-up's pictures, in its order ("Choosetex" twice, as two pictures).
const char* const startupPictures[] = {
    "bitmaps\\backgr1.bmp", "bitmaps\\Choosetex.bmp", "bitmaps\\Startup.bmp",
    "bitmaps\\Main1.bmp",   "bitmaps\\Main2.bmp",     "bitmaps\\Main3.bmp",
    "bitmaps\\Choose.bmp",  "bitmaps\\Choosetex.bmp", "bitmaps\\Loser.bmp",
    "bitmaps\\NotGood.bmp", "bitmaps\\Winner.bmp",    "bitmaps\\Preis.bmp",
    "bitmaps\\NextLevel.bmp", "bitmaps\\Exit.bmp",
};
constexpr int startupPictureCount = sizeof startupPictures / sizeof startupPictures[0];

// Nanoseconds per plain read of the data files, measured by BM_ReadDataFiles.
double readNanoseconds = 0.0;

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

void RecordRatio(benchmark::State& state, double nanoseconds)
{
    if (readNanoseconds > 0.0) state.counters["timesRead"] = nanoseconds / readNanoseconds;
}

void BM_ReadDataFiles(benchmark::State& state)
{
    if (!EnterDataFolder()) {
        state.SkipWithError("no generated data folder");
        return;
    }
    const std::vector<std::string> files = DataFiles();
    std::vector<char> buffer(size_t{1} << 20);
    size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& name : files) {
            std::FILE* file = std::fopen(name.c_str(), "rb");
            if (file == nullptr) continue;
            size_t got;
            while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) bytes += got;
            std::fclose(file);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    readNanoseconds = elapsed.count() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["files"] = static_cast<double>(files.size());
}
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
        for (int i = 0; i < startupPictureCount; ++i) loaded[i] = LoadPicture(startupPictures[i], 1);
        LoadContent();
        std::fflush(stdout);
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        nanoseconds += elapsed.count();
        state.SetIterationTime(elapsed.count() * 1e-9);
        // Undone outside the timing; the content of the last round stays loaded.
        RestoreMouse();
        for (Picture*& picture : loaded) {
            FreePicture(picture);
            picture = nullptr;
        }
    }
    RecordRatio(state, nanoseconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoadPicturesAndContent)->Unit(benchmark::kMillisecond)->UseManualTime();

// Runs the game once in the data folder until the end of its first pass. Returns false when it
// cannot be started or does not end cleanly.
bool RunGameToFirstFrame()
{
    std::vector<std::string> settings = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                         "VELMORA_FRAMES=1", "VELMORA_SEED=1"};
    std::vector<char*> environment;
    for (std::string& setting : settings) environment.push_back(setting.data());
    for (char** variable = environ; *variable != nullptr; ++variable) environment.push_back(*variable);
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = VELMORA_GAME;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program, &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    if (!EnterDataFolder() || access(VELMORA_GAME, X_OK) != 0) {
        state.SkipWithError("no game binary or no generated data folder");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!RunGameToFirstFrame()) {
            state.SkipWithError("the game did not run cleanly");
            return;
        }
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    RecordRatio(state, elapsed.count() / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
