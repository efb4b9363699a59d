#pragma once
// The "Gameplay" scene: the runner, camera, track, effects, sound player and every screen of the
// game, built from the content files under the assets folder.

#include <string>

namespace engine {
class Runtime;
}

// Builds the scene into the running creation batch; content errors throw AssetError.
void buildGameplayScene(engine::Runtime& runtime, const std::string& assetsFolder);
