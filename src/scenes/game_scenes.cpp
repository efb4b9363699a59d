/*
 * Registers the two scene builders, starts the first, and works out which folder the content is
 * read from.
 */
#include "scenes/game_scenes.h"

#include <cstdlib>
#include <filesystem>

#include "platform/engine/runtime.h"
#include "progression/loading_controller.h"
#include "scenes/first_scene.h"
#include "scenes/gameplay_scene.h"

#ifndef UNICORN_ASSETS_DIR
#define UNICORN_ASSETS_DIR "assets"
#endif

void bootGame(engine::Runtime& runtime, const std::string& assetsFolder) {
    // The folder is captured by value, so a scene built after bootGame has returned still has it.
    runtime.scenes().add("Loading", [assetsFolder](engine::Runtime& rt) { buildFirstScene(rt, assetsFolder); });
    runtime.scenes().add(LoadingController::kGameplayScene,
                         [assetsFolder](engine::Runtime& rt) { buildGameplayScene(rt, assetsFolder); });
    runtime.scenes().loadScene(0);
}

std::string defaultAssetsFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("UNICORN_ASSETS"); env && *env) return env;
    // An installed program finds its content under share/ beside its bin/ folder.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // A program at /usr/bin/game looks in /usr/share/unicorn-run/assets, and the folder counts
        // only if game.json is there. A failed link read skips this and leaves the built-in
        // folder.
        const std::filesystem::path installed = program.parent_path().parent_path() / "share/unicorn-run/assets";
        if (std::filesystem::is_regular_file(installed / "game.json", error)) return installed.string();
    }
    return UNICORN_ASSETS_DIR;
}
