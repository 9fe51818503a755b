// SPDX-License-Identifier: MIT
// The game's optional features in force (see Features.h).
#include "platform/Features.h"

GameFeatures gameFeatures = {0, 0, 0};
