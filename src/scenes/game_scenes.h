#pragma once
// Registers the game's two scenes (the loading scene at build index 0, "Gameplay" at 1) and loads
// the first. Content comes from the assets folder; a bad content file throws AssetError.

#include <string>

namespace engine {
class Runtime;
}

void bootGame(engine::Runtime& runtime, const std::string& assetsFolder);

// The assets folder: $UNICORN_ASSETS when set, else share/unicorn-run/assets beside an installed
// program, else the folder the game was built with.
std::string defaultAssetsFolder();
