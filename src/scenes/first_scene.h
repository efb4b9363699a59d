#pragma once
// The first scene: the loading screen whose bar loads "Gameplay", its privacy consent panel, and
// the ad holder that lives across scene loads.

#include <string>

namespace engine {
class Runtime;
}

void buildFirstScene(engine::Runtime& runtime, const std::string& assetsFolder);
