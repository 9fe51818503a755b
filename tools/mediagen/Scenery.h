// SPDX-License-Identifier: MIT
// The backdrop every full-screen picture shares: a dusk sky with stars, a striped sun, two
// mountain ridges and a glowing grid floor with a road running to the horizon. A theme changes
// its colours so that each screen has its own mood in one common style.
#pragma once

#include "tools/mediagen/Image.h"

constexpr int pictureWidth = 640;
constexpr int pictureHeight = 480;

struct Theme {
    Rgb skyTop, skyMiddle, horizonGlow, horizonHot;   // the sky from the top down to the horizon
    Rgb sunTop, sunBottom;
    Rgb ridgeFar, ridgeNear;
    Rgb ground, grid;   // floor colour and its glowing lines
    Rgb accent;         // titles' glow, panels' borders
};

struct BackdropLayout {
    int horizon;       // row of the horizon
    float sunRadius;   // 0 for no sun
    float sunRise;     // how far the sun's centre stands above the horizon, in pixels
    bool road;         // the road running to the horizon
    bool stars;
};

extern const Theme themeDusk;      // title and menu
extern const Theme themeGold;      // winning
extern const Theme themeEmber;     // an opponent was faster
extern const Theme themeCrimson;   // vehicle destroyed
extern const Theme themeTeal;      // level cleared
extern const Theme themeNight;     // farewell and vehicle selection

RgbImage MakeBackdrop(const Theme& theme, const BackdropLayout& layout);
