#include "program_boot.h"

#include "platform/config/service_startup.h"
#include "scenes/game_scenes.h"

GameHost::Boot programBoot(ProgramBootOptions options) {
    return [options](engine::Runtime& rt) {
        // Addresses live in the data folder; with none configured the game contacts nothing.
        platform::startServices(rt, {rt.app().persistentDataPath + "/addresses.json",
                                     options.assetsFolder + "/ads.json", options.adsOff, options.window,
                                     options.assetsFolder + "/icons"});
        bootGame(rt, options.assetsFolder);
    };
}
