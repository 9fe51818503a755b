// SPDX-License-Identifier: MIT
// The files a run writes beside the game (the trace, the input recording, the frame hashes,
// the captures) and the input script it reads. None of them may hang the game or destroy
// another of the run's files:
// - a FIFO, a device or a directory is refused at once, without waiting for a FIFO's other end;
// - a file that is the input script or another open run file (under any name: a symlink, a
//   hard link) is refused before anything is written to it;
// - every one is opened close-on-exec, so a program the game starts inherits none of them;
// - a relative name is taken from the folder the game was started in, also after the game has
//   moved into its data folder.
#pragma once

#include <cstdio>

// The longest path of a run file, terminator included.
constexpr int maxRunPathLength = 4096;

// Remembers the working directory as the start folder. Call once, before the game leaves it.
void RememberStartFolder();
// Forgets it again (relative names are then taken from the working directory).
void ForgetStartFolder();

// path as seen from the start folder: path itself when it is absolute, empty or no start folder
// is known, else the start folder and path joined into out. Null when the joined path does not
// fit.
const char* StartFolderPath(const char* path, char* out, int outSize);

// Creates (or empties) the regular file at path, taken from the start folder, for writing.
// When it cannot be had, one line "WHAT PATH: REASON; CONSEQUENCE" goes to standard error and
// the result is null; nothing was written to any file then.
std::FILE* CreateRunFile(const char* path, const char* what, const char* consequence);
// Closes a file from CreateRunFile and forgets it; returns fclose's result (0 when all of it
// was written).
int CloseRunFile(std::FILE* file);

// Opens the regular file at path (taken from the start folder) for reading, close-on-exec; a
// FIFO or a device is refused without waiting. Returns the descriptor, or -1 with *reason set
// to a text for the player.
int OpenRunInput(const char* path, const char** reason);
// The input script the run reads, by an open descriptor of it: no run file is created over it.
void NoteRunInput(int descriptor);
void ForgetRunInput();
