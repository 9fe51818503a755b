// SPDX-License-Identifier: MIT
// velmora-mediagen DATA_DIR FONT_DIR
//
// Writes every picture and sound of the game into DATA_DIR (bitmaps/*.bmp, WAVE/*.WAV), made
// from nothing but this code and the DejaVu fonts in FONT_DIR. The same inputs give the same
// bytes on every run. Each file is written to a temporary name and renamed when complete, so a
// failed run never leaves a half-written file under a name the game reads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/mediagen/Encode.h"
#include "tools/mediagen/Quantise.h"
#include "tools/mediagen/Screens.h"
#include "tools/mediagen/Sounds.h"
#include "tools/mediagen/Synth.h"
#include "tools/mediagen/Text.h"
#include "tools/mediagen/Textures.h"

namespace fs = std::filesystem;

static bool WriteDataFile(const fs::path& dataDir, const char* name,
                          const std::vector<uint8_t>& bytes)
{
    fs::path path = dataDir / name;
    fs::path temporary = path;
    temporary += ".part";
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "velmora-mediagen: %s: cannot write\n", temporary.string().c_str());
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "velmora-mediagen: %s: %s\n", path.string().c_str(),
                     error.message().c_str());
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

static bool WritePictures(const fs::path& dataDir)
{
    std::span<const PaletteRgb, paletteEntries> palette(velmoraPalette);
    if (!WriteDataFile(dataDir, "bitmaps/Choosetex.bmp", EncodeBmp8(MakeTexturePicture(), palette)))
        return false;
    if (!WriteDataFile(dataDir, "bitmaps/Choose.bmp",
                       EncodeBmp8(MakeSelectionBackground(), palette)))
        return false;
    if (!WriteDataFile(dataDir, "bitmaps/backgr1.bmp", EncodeBmp8(MakeRaceBackground(), palette)))
        return false;
    for (const TrueColourScreen& screen : trueColourScreens)
        if (!WriteDataFile(dataDir, screen.fileName, EncodeBmp24(QuantiseTo565(screen.make()))))
            return false;
    return true;
}

static bool WriteSounds(const fs::path& dataDir)
{
    for (const SoundCue& cue : soundCues)
        if (!WriteDataFile(dataDir, cue.fileName, EncodeWav(cue.make(), soundSampleRate)))
            return false;
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora-mediagen DATA_DIR FONT_DIR\n");
        return 2;
    }
    std::string error;
    if (!OpenFonts(argv[2], error)) {
        std::fprintf(stderr, "velmora-mediagen: %s\n", error.c_str());
        CloseFonts();
        return 1;
    }
    bool written = WritePictures(argv[1]) && WriteSounds(argv[1]);
    CloseFonts();
    return written ? 0 : 1;
}
