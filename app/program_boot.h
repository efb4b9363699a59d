#pragma once
// What the program starts with on each fresh runtime: the device services from the data folder's
// addresses and the ad tuning, then the game's scenes. Tests boot the real game through this too.

#include <string>

#include "game_host.h"

struct ProgramBootOptions {
    std::string assetsFolder;
    bool adsOff = false;
    bool window = false;  // a window shows the ad panel and desktop notifications
};

GameHost::Boot programBoot(ProgramBootOptions options);
