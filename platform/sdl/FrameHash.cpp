// SPDX-License-Identifier: MIT
// The run's fingerprint: frame hashes, sound calls and mode sets (see FrameHash.h).
#include "platform/sdl/FrameHash.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/RunFiles.h"
#include "platform/sdl/Present.h"

namespace {

constexpr uint64_t fnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t fnvPrime = 0x100000001b3ull;

// The open fingerprint file, or null. Opened at the first note of a run that names one;
// tried stays 1 afterwards so that a file that cannot be opened is reported once. A line that
// cannot be written (a full disk) is reported once and ends the fingerprint.
std::FILE* hashFile = nullptr;
int32_t hashFileTried = 0;

std::FILE* HashFile()
{
    if (hashFileTried) return hashFile;
    hashFileTried = 1;
    hashFile = CreateRunFile(RunSetting("VELMORA_FRAME_HASH"), "VELMORA_FRAME_HASH",
                             "no frame hashes");
    return hashFile;
}

// Ends the fingerprint with one message when the line just written did not reach the file.
void CheckWritten(int written)
{
    if (written >= 0 && std::fflush(hashFile) == 0) return;
    std::fprintf(stderr, "VELMORA_FRAME_HASH %s: cannot write: %s; no more frame hashes\n",
                 RunSetting("VELMORA_FRAME_HASH"), std::strerror(errno));
    CloseRunFile(hashFile);
    hashFile = nullptr;
}

uint64_t MixPixel(uint64_t hash, uint32_t argb) { return (hash ^ argb) * fnvPrime; }

}   // namespace

uint64_t FrameHash(const DrawingSurface* surface, const uint32_t* palette)
{
    uint64_t hash = fnvOffsetBasis;
    if (surface == nullptr || surface->pixels == nullptr) return hash;
    for (int32_t y = 0; y < surface->height; ++y) {
        const uint8_t* row = surface->pixels + static_cast<intptr_t>(y) * surface->rowBytes;
        for (int32_t x = 0; x < surface->width; ++x) {
            if (surface->bitsPerPixel == 8) {
                hash = MixPixel(hash, palette[row[x]]);
            } else {
                uint16_t pixel;
                std::memcpy(&pixel, row + 2 * x, sizeof pixel);
                hash = MixPixel(hash, ArgbFromRgb565(pixel));
            }
        }
    }
    return hash;
}

void NoteFrameHash(int32_t pass, const DrawingSurface* surface, const uint32_t* palette)
{
    std::FILE* file = HashFile();
    if (file == nullptr) return;
    CheckWritten(
        std::fprintf(file, "%d frame %016" PRIx64 "\n", pass, FrameHash(surface, palette)));
}

void NoteSoundCall(int32_t pass, const char* fileName, uint32_t flags)
{
    std::FILE* file = HashFile();
    if (file == nullptr) return;
    CheckWritten(
        std::fprintf(file, "%d sound %s %x\n", pass, fileName == nullptr ? "-" : fileName, flags));
}

void NoteModeSet(int32_t pass, int32_t bitsPerPixel, int32_t windowed)
{
    std::FILE* file = HashFile();
    if (file == nullptr) return;
    CheckWritten(std::fprintf(file, "%d mode %d %d\n", pass, bitsPerPixel, windowed));
}
