// SPDX-License-Identifier: MIT
// The recording platform has no player settings: the game runs as designed.
#include "platform/Platform.h"

void LoadPlayerSettings() {}

void SetWindowedSetting(int) {}

void WriteDefaultSettings(std::FILE*) {}
