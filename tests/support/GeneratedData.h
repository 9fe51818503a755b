// SPDX-License-Identifier: MIT
// Where the tests find the content the build generates: one folder, VELMORA_DATA_DIR (defined
// for every test program), found and checked one way. A test that needs the content and finds
// none skips with NoGeneratedData() as its reason.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// The generated data folder.
inline std::filesystem::path GeneratedDataFolder() { return VELMORA_DATA_DIR; }

// Whether the folder holds the generated content: a file of each kind the game loads (level
// maps, waypoint graphs, meshes, pictures).
inline bool HaveGeneratedData()
{
    const std::filesystem::path data = GeneratedDataFolder();
    std::error_code error;
    for (const char* file : {"levels/levelmap1.lvl", "courses/kursini1.tki", "Meshes/Balken.wrl",
                             "bitmaps/Choosetex.bmp"}) {
        if (!std::filesystem::is_regular_file(data / file, error)) return false;
    }
    return true;
}

inline std::string NoGeneratedData()
{
    return "no generated data in " + GeneratedDataFolder().string();
}
