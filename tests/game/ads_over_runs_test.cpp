#include <gtest/gtest.h>

#include "platform/ads/simulated_ads.h"
#include "platform/network/scripted_network.h"
#include "platform/remote_config/remote_config.h"
#include "run/game_constant_values.h"
#include "services/ads_caller_zor.h"
#include "services/assign_ad_ids_zor.h"
#include "support/real_game.h"

namespace {

using testing_support::RealGame;
using GCV = GameConstantValues;

const platform::ads::ShowingAd* adOnScreen(RealGame& game) {
    return platform::ads::SimulatedAds::of(game.runtime()).showing();
}

// A full-screen ad over a live run stops the run, as an ad on a phone stops the game, and the run
// waits for Resume after it.
TEST(AdsOverRuns, AFullScreenAdPausesALiveRun) {
    RealGame game({.stored = RealGame::returningPlayer});
    game.toMenu();
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    game.seconds(1);
    ASSERT_TRUE(GCV::IsGameStarted);
    AssignAdIds_ZOR::instance->adCaller->CallStaticAd();
    ASSERT_NE(adOnScreen(game), nullptr) << "no interstitial was ready";
    game.frames(1);
    EXPECT_FALSE(GCV::IsGameStarted);
    EXPECT_TRUE(game.active("Canvas/PauseDialogue"));
    const float score = GCV::CurrentScore;
    for (int f = 0; f < 600 && adOnScreen(game); ++f) game.frames(1);
    ASSERT_EQ(adOnScreen(game), nullptr);
    game.seconds(1);
    EXPECT_FLOAT_EQ(GCV::CurrentScore, score);
    EXPECT_FALSE(GCV::IsPlayerDead);
    ASSERT_TRUE(game.press("Canvas/PauseDialogue/Resume"));
    game.seconds(2);
    EXPECT_TRUE(GCV::IsGameStarted);
}

// With a slow connection the game-end ad asked for at the claim arrives 2.5 s later: shown when
// the player is still on the game over, dropped when the next run has started by then.
TEST(AdsOverRuns, AnEndOfRunAdLateForItsScreenIsDropped) {
    for (const bool playAgain : {false, true}) {
        RealGame game({.stored = RealGame::returningPlayer});
        game.toMenu();
        platform::ScriptedNetwork slow(game.runtime());
        slow.defaultAnswer = {2500, true};
        platform::Network::setCurrent(&slow);
        ASSERT_TRUE(platform::RemoteConfig::of(game.runtime()).apply(R"({"showAds": true})"));
        game.playUntilGameOver();
        if (playAgain) ASSERT_TRUE(game.press("Canvas/GameOver/ProgressPanel/MainGameBTNs/PlayAgain"));
        bool shown = false;
        for (int f = 0; f < 4 * 60 && !shown; ++f, game.frames(1)) shown = adOnScreen(game) != nullptr;
        EXPECT_EQ(shown, !playAgain) << (playAgain ? "the ad came over the next run" : "the ad never came");
        platform::Network::setCurrent(nullptr);
    }
}

}  // namespace
