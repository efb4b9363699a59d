#include "scenes/game_scenes.h"

#include <cstdlib>

#include "platform/engine/runtime.h"
#include "progression/loading_controller.h"
#include "scenes/first_scene.h"
#include "scenes/gameplay_scene.h"

#ifndef UNICORN_ASSETS_DIR
#define UNICORN_ASSETS_DIR "assets"
#endif

void bootGame(engine::Runtime& runtime, const std::string& assetsFolder) {
    runtime.scenes().add("Loading", [assetsFolder](engine::Runtime& rt) { buildFirstScene(rt, assetsFolder); });
    runtime.scenes().add(LoadingController::kGameplayScene,
                         [assetsFolder](engine::Runtime& rt) { buildGameplayScene(rt, assetsFolder); });
    runtime.scenes().loadScene(0);
}

std::string defaultAssetsFolder() {
    if (const char* env = std::getenv("UNICORN_ASSETS"); env && *env) return env;
    return UNICORN_ASSETS_DIR;
}
