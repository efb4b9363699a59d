/*
 * Runs the bot through a whole game host without a window, twice with one seed, and compares the
 * run statistics as text. Each play boots on an emptied folder, steps a fixed number of frames and
 * reads its results before the host stops.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "autoplay.h"
#include "game_host.h"
#include "platform/settings/settings.h"
#include "run_stats.h"
#include "scenes/game_scenes.h"

namespace {

struct Played {
    std::string summary;
    int tutorial = 0;
    int coins = 0;
};

// Plays `seconds` of game time with the bot on a fresh data folder.
Played play(uint64_t seed, double seconds) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("unicorn-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    // Both plays share this path, having the same process id and seed, so leftover progress would
    // make the second start differently.
    std::filesystem::remove_all(folder);
    GameHost host({folder.string(), 60, seed}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
    RunStats stats;
    host.setAfterFrame([&stats] { stats.frame(); });
    EXPECT_TRUE(host.start());
    Autoplay bot(host);
    // At 60 frames a second, 150 seconds make 9000 steps, however long they really take.
    for (int64_t i = 0; i < int64_t(seconds * 60); ++i) bot.frame();
    Played p{stats.json(), platform::Settings::current().getInt("Tutorial"),
             platform::Settings::current().getInt("TotalCoins")};
    // The callback refers to the local `stats`, which is destroyed before `host`.
    host.setAfterFrame(nullptr);
    host.stop();
    std::filesystem::remove_all(folder);
    return p;
}

TEST(Autoplay, FinishesTheTutorialCollectsCoinsAndPlaysTheSameTwice) {
    const Played first = play(5, 150);
    EXPECT_EQ(first.tutorial, 1);
    EXPECT_NE(first.summary.find("\"runs_started\":"), std::string::npos);
    EXPECT_EQ(first.summary.find("\"coins_collected\":0,"), std::string::npos) << first.summary;
    const Played second = play(5, 150);
    EXPECT_EQ(first.summary, second.summary);
}

}  // namespace
