// SPDX-License-Identifier: MIT
// The platform's error codes and its last-error store, shared by both platforms.
//
// Ownership: this file and platform/Errors.cpp belong to the shared half of the platform.
// LastErrorCode and ErrorText (declared in Platform.h) are implemented in Errors.cpp, not in
// platform/sdl/ or platform/recording/: any platform code that fails (the framework start, a
// mode set, a picture load) records its code here with SetLastError, and the game reads and
// clears it with LastErrorCode. Do not define LastErrorCode or ErrorText anywhere else.
//
// Codes run from 0 down to -31; each has a fixed text (ErrorText). platformOk,
// platformErrorModeNotSupported (-11) and platformErrorBitmapNotFound (-23) are in Platform.h.
#pragma once

constexpr int platformErrorNoDisplay = -1;        // no video device could be opened
constexpr int platformErrorDriverStart = -2;      // the video back-end failed to start
constexpr int platformErrorAlreadyStarted = -3;   // StartFramework called twice
constexpr int platformErrorNotStarted = -4;       // a call that needs StartFramework first
constexpr int platformErrorOutOfMemory = -5;
constexpr int platformErrorInvalidArgument = -6;   // null or out-of-range argument
constexpr int platformErrorWindow = -7;            // the window could not be created
constexpr int platformErrorRenderer = -8;          // the renderer could not be created
constexpr int platformErrorBackBuffer = -9;        // the back buffer could not be created
constexpr int platformErrorInvalidMode = -10;      // a ModeRecord we did not fill
constexpr int platformErrorModeSet = -12;          // the mode set failed after the checks
constexpr int platformErrorPalette = -13;
constexpr int platformErrorFlip = -14;
constexpr int platformErrorNoSurface = -15;   // drawing before the first mode set
constexpr int platformErrorEvents = -16;
constexpr int platformErrorTimer = -17;
constexpr int platformErrorNoAudio = -18;
constexpr int platformErrorSoundNotFound = -19;
constexpr int platformErrorSoundInvalid = -20;
constexpr int platformErrorFileOpen = -21;
constexpr int platformErrorFileRead = -22;
constexpr int platformErrorBitmapInvalid = -24;       // the file is not a well-formed BMP
constexpr int platformErrorBitmapUnsupported = -25;   // a BMP kind we do not read, or a
                                                      // picture/surface pair we cannot convert
constexpr int platformErrorBitmapTooLarge = -26;
constexpr int platformErrorProgramStart = -27;
constexpr int platformErrorFileName = -28;   // not a plain relative game file name
constexpr int platformErrorMouse = -29;
constexpr int platformErrorCapture = -30;
constexpr int platformErrorInternal = -31;

constexpr int platformErrorLowest = -31;   // the last code with a text of its own

// Records code as the last platform error (platformOk clears it). The last call wins.
void SetLastError(int code);

// Reads the last error without clearing it (for the platform's own messages and for tests).
int PeekLastError();
