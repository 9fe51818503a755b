// SPDX-License-Identifier: MIT
// The last-error store and the fixed error texts (see Errors.h for who writes the store).
#include "platform/Errors.h"

#include "platform/Platform.h"

namespace {

// The last platform error: written by SetLastError from any platform code, cleared by
// LastErrorCode. platformOk (0) means none.
int lastError = platformOk;

// Text of code -i at index i, for codes 0 down to platformErrorLowest.
constexpr const char* errorTexts[] = {
    "No error",
    "Display not available",
    "Display driver could not be started",
    "Framework already started",
    "Framework not started",
    "Not enough memory",
    "Invalid argument",
    "Window could not be created",
    "Renderer could not be created",
    "Back buffer could not be created",
    "Invalid display mode",
    "Selected graphics mode not supported",
    "Display mode could not be set",
    "Palette could not be set",
    "Page flip failed",
    "No drawing surface",
    "Event system could not be started",
    "Timer could not be started",
    "Audio device not available",
    "Sound file was not found",
    "Invalid sound file",
    "File could not be opened",
    "File could not be read",
    "Bitmap file was not found",
    "Invalid bitmap file",
    "Bitmap format not supported",
    "Bitmap too large",
    "Program could not be started",
    "Invalid file name",
    "Mouse settings not available",
    "Capture file could not be written",
    "Internal platform error",
};
static_assert(sizeof(errorTexts) / sizeof(errorTexts[0]) == 1 - platformErrorLowest);

}   // namespace

void SetLastError(int code) { lastError = code; }

int PeekLastError() { return lastError; }

int LastErrorCode()
{
    int code = lastError;
    lastError = platformOk;
    return code;
}

const char* ErrorText(int code)
{
    if (code > platformOk || code < platformErrorLowest) return "NONE";
    return errorTexts[-code];
}
