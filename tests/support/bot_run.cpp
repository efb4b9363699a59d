/*
 * Starts the host on a scratch folder, marks the tutorial done, sits out the loading screen and
 * only then creates the bot.
 */
#include "support/bot_run.h"

#include "platform/settings/settings.h"
#include "scenes/game_scenes.h"
#include "support/scratch_folder.h"

namespace testing_support {

BotRun::BotRun()
    : folder_(MakeScratchFolder()),
      host_({folder_, 60, 1}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); }) {
    // Leaves bot_ null, which started() reports as false.
    if (!host_.start()) return;
    platform::Settings::current().setInt("Tutorial", 1);  // straight onto the patches
    host_.seconds(14);                                     // through the loading screen, headless
    bot_ = std::make_unique<Autoplay>(host_);
}

BotRun::~BotRun() {
    // The bot was built on the host, so it goes first.
    bot_.reset();
    host_.stop();
    RemoveScratchFolder(folder_);
}

}  // namespace testing_support
