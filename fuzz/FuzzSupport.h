// SPDX-License-Identifier: MIT
// Shared by the fuzz targets: a scratch folder for the readers that open files by their game
// name, and the check that stops a run when a reader breaks its contract.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes a fresh folder holding levels/, courses/, Meshes/ and bitmaps/ the working directory,
// once per process; it is removed at exit. Standard output, where the readers print their
// counts and "cannot open file", goes to /dev/null: at thousands of inputs a second it is only
// noise.
void EnterScratchFolder();

// Each target also takes relative corpus folders and artifact prefixes: LLVMFuzzerInitialize
// (FuzzSupport.cpp) makes them absolute before the target leaves the folder it was started in.

// Writes data[0 .. size) as the file of the game name ("levels\levelmap1.lvl"), replacing it.
void WriteGameFile(const char* gameName, const uint8_t* data, size_t size);

// A broken contract of a reader's result: reported with what failed, then the run aborts so
// that libFuzzer keeps the input.
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : FuzzCheckFailed(#condition, __FILE__, __LINE__))
