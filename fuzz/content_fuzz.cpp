// The game's content files, read as the game reads them: the first byte picks the file, the rest
// replaces it in a copy of the content folder, and the scene that uses it is built. A file the
// builder refuses throws AssetError, which names the file and the field; nothing else may escape.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "fuzz_support.h"
#include "platform/ads/ads_tuning.h"
#include "platform/engine/runtime.h"
#include "scenes/asset_reader.h"
#include "scenes/first_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"

namespace {

const char* const kFiles[] = {"ads.json", "game.json", "track.json", "progression.json",
                              "sounds.json", "first_scene.json", "promo.json"};

// A copy of the content folder in the scratch folder, made once.
const std::string& contentCopy() {
    static const std::string folder = [] {
        const std::string copy = fuzz::scratchFolder() + "/assets";
        std::filesystem::create_directories(copy);
        std::filesystem::copy(defaultAssetsFolder(), copy,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        return copy;
    }();
    return folder;
}

void restore(const std::string& name) {
    std::filesystem::copy_file(defaultAssetsFolder() + "/" + name, contentCopy() + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string name = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
    const std::string path = contentCopy() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1),
                                                                  std::streamsize(size - 1));
    if (name == "ads.json") {
        platform::ads::AdsTuning::load(path);
    } else {
        engine::Runtime runtime;
        runtime.app().persistentDataPath = fuzz::scratchFolder();
        try {
            if (name == "first_scene.json" || name == "promo.json")
                buildFirstScene(runtime, contentCopy());
            else
                buildGameplayScene(runtime, contentCopy());
        } catch (const AssetError&) {
        }
    }
    restore(name);
    return 0;
}
