// Reading the game's data files whole (shared by the picture and sound loaders).
// MapFileName and OpenGameFile themselves are declared in Platform.h.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest mapped path, terminator included; MapFileName refuses longer names.
constexpr int maxGamePathLength = 1024;

enum ReadFileResult : int {
    readFileOk = 0,
    readFileNotFound = 1,      // the name cannot be mapped or the file cannot be opened
    readFileTooLarge = 2,      // longer than maxBytes
    readFileFailed = 3,        // a read error, or memory could not be had
};

// Reads the whole file named by the game name into a new buffer (std::malloc; the caller frees
// it with std::free). On success *data and *size hold the contents (a zero-length file gives a
// valid one-byte buffer and size 0); otherwise *data is null and *size 0.
ReadFileResult ReadGameFile(const char* gameName, size_t maxBytes, uint8_t** data, size_t* size);
