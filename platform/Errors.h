// The platform's last-error store, shared by both platforms (platform/Errors.cpp).
//
// Ownership: this file and Errors.cpp belong to the shared half of the platform. LastErrorCode
// (declared in Platform.h) is implemented in Errors.cpp, not in platform/sdl/ or
// platform/recording/: any platform code that fails (a mode set, a picture load, the framework
// start) records its code with SetLastError, and the game reads and clears it with
// LastErrorCode. Do not define LastErrorCode anywhere else.
#pragma once

// Records code as the last platform error (platformOk clears it). The last call wins.
void SetLastError(int code);

// Reads the last error without clearing it (for the platform's own messages and for tests).
int PeekLastError();
