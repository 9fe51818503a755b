// SPDX-License-Identifier: MIT
// The window's icon (WindowIcon.cpp). Free of SDL types so that tests can use it.
#pragma once

// The built-in icon's size in pixels a side (it is square), or 0 when it cannot be decoded.
// Decoded once, at the first call.
int WindowIconSize();
