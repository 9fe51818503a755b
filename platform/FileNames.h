// SPDX-License-Identifier: MIT
// Opening the game's data files and reading them whole (shared by the picture and sound
// loaders). MapFileName and OpenGameFile themselves are declared in Platform.h.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest mapped path, terminator included; MapFileName refuses longer names.
constexpr int maxGamePathLength = 1024;

enum ReadFileResult : int {
    readFileOk = 0,
    readFileNotFound = 1,     // the name cannot be mapped or there is no such file
    readFileTooLarge = 2,     // longer than maxBytes
    readFileFailed = 3,       // a read error, or memory could not be had
    readFileNotRegular = 4,   // a directory, a FIFO, a device: nothing the game reads
    readFileDenied = 5,       // the file is there but may not be read
};

// Opens the file at path for reading when it is a regular file, close-on-exec. A FIFO or a
// device is refused without waiting for it (it could block the game for ever or never end).
// Returns the descriptor, or -1 with *result saying why (readFileNotFound, readFileDenied,
// readFileNotRegular).
int OpenRegularFile(const char* path, ReadFileResult* result);

// Reads the whole file named by the game name into a new buffer (std::malloc; the caller frees
// it with std::free). On success *data and *size hold the contents (a zero-length file gives a
// valid one-byte buffer and size 0); otherwise *data is null and *size 0.
ReadFileResult ReadGameFile(const char* gameName, size_t maxBytes, uint8_t** data, size_t* size);
