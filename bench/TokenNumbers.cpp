// SPDX-License-Identifier: MIT
// The content reader's conversion of real numbers against the C library's, on the number tokens
// of the generated meshes (coordinates, normals, texture coordinates):
//   BM_StrtodMeshNumbers    strtod on each token (the yardstick);
//   BM_TokenRealMeshNumbers TokenReal on the same tokens, with its time per token as a multiple
//                           of strtod's in the same run (counter "timesStrtod").
// Times are the thread's processor time, so other work on a busy machine does not count.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "content/TokenReader.h"

namespace {

// Every token of the generated mesh files that starts like a number.
std::vector<std::string> MeshNumberTokens()
{
    std::vector<std::string> tokens;
    const std::string folder = std::string(VELMORA_DATA_DIR) + "/Meshes";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return tokens;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream file(folder + "/" + entry->d_name);
        std::string token;
        while (file >> token) {
            const char c = token[0];
            if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') tokens.push_back(token);
        }
    }
    closedir(dir);
    return tokens;
}

const std::vector<std::string>& Tokens()
{
    static const std::vector<std::string> tokens = MeshNumberTokens();
    return tokens;
}

double strtodNanoseconds = 0.0;   // per token, measured by BM_StrtodMeshNumbers

double Strtod(const char* token) { return std::strtod(token, nullptr); }

double ThreadNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Converts every token once per round. Returns the nanoseconds per token.
template <double (*Convert)(const char*)>
double ConvertTokens(benchmark::State& state)
{
    const std::vector<std::string>& tokens = Tokens();
    const double start = ThreadNanoseconds();
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::string& token : tokens) sum += Convert(token.c_str());
        benchmark::DoNotOptimize(sum);
    }
    const double elapsed = ThreadNanoseconds() - start;
    const double converted = static_cast<double>(state.iterations()) *
                             static_cast<double>(tokens.size());
    state.SetItemsProcessed(static_cast<int64_t>(converted));
    state.counters["tokens"] = static_cast<double>(tokens.size());
    return converted > 0.0 ? elapsed / converted : 0.0;
}

void BM_StrtodMeshNumbers(benchmark::State& state)
{
    if (Tokens().empty()) {
        state.SkipWithError("no generated meshes");
        return;
    }
    strtodNanoseconds = ConvertTokens<Strtod>(state);
}
BENCHMARK(BM_StrtodMeshNumbers)->Unit(benchmark::kMicrosecond);

void BM_TokenRealMeshNumbers(benchmark::State& state)
{
    if (Tokens().empty()) {
        state.SkipWithError("no generated meshes");
        return;
    }
    const double nanoseconds = ConvertTokens<TokenReal>(state);
    if (strtodNanoseconds > 0.0) state.counters["timesStrtod"] = nanoseconds / strtodNanoseconds;
}
BENCHMARK(BM_TokenRealMeshNumbers)->Unit(benchmark::kMicrosecond);

}   // namespace
