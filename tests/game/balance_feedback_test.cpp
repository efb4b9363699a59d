// What just happened, over the real screens. A balance: the stored value changes at once, the
// number shown counts to it over its time without going back, a change during a count ends on the
// right total, and the amount and the flying icons show. A new best score: fireworks and the
// ridden unicorn galloping.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/mesh_renderer.h"
#include "progression/achievement_manager.h"
#include "run/game_constant_values.h"
#include "support/real_game.h"

namespace {

using testing_support::RealGame;

constexpr double kFrame = 1.0 / 60;

struct BalanceFeedback : ::testing::Test {
    RealGame game{{.stored = [](platform::Settings& s) {
        RealGame::returningPlayer(s);
        s.setInt("TotalCoins", 1000);
        s.setInt("TotalApples", 30);
        s.setInt("TotalCarrots", 3);
        s.setInt("BestScore", 100000);
    }}};
    void SetUp() override { game.toMenu(); }

    int shown(const std::string& path) { return std::stoi(game.text(path)); }

    // Opens the daily reward and lets its panel settle, on the balance as it is.
    void openTheDailyReward() {
        ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/RewardButton"));
        ASSERT_TRUE(game.waitFor("Canvas/MainMenu/DailyReward/CollectReward", 1));
        game.seconds(0.5);
    }

    // Steps frame by frame for `seconds`, checking the number never moves against `towards`, and
    // returns how long it took to reach `towards` (or -1).
    double countFor(const std::string& path, int towards, double seconds) {
        int last = shown(path);
        const bool up = towards >= last;
        double reached = -1;
        for (double t = kFrame; t <= seconds + 1e-9; t += kFrame) {
            game.frames(1);
            const int now = shown(path);
            EXPECT_TRUE(up ? now >= last : now <= last) << path << " went from " << last << " to " << now;
            if (now == towards && reached < 0) reached = t;
            last = now;
        }
        return reached;
    }
};

TEST_F(BalanceFeedback, ADailyRewardCountsUpToTheStoredBalanceWithItsAmountAndFlyingCoins) {
    const std::string coins = "Canvas/MainMenu/DailyReward/Balances/Coins";
    ASSERT_NO_FATAL_FAILURE(openTheDailyReward());
    ASSERT_EQ(shown(coins), 1000) << "the panel opens on the balance as it is";
    ASSERT_TRUE(game.press("Canvas/MainMenu/DailyReward/CollectReward"));
    EXPECT_EQ(game.settings().getInt("TotalCoins"), 1050) << "stored at once";
    EXPECT_LT(shown(coins), 1050);
    EXPECT_EQ(game.text("Canvas/Feedback/Amount0"), "+50");
    EXPECT_TRUE(game.active("Canvas/Feedback/Flyer0"));
    const double took = countFor(coins, 1050, 1.5);
    EXPECT_GT(took, 0.7) << "a gain is counted, not jumped";
    EXPECT_LT(took, 1.0);
    EXPECT_FALSE(game.active("Canvas/Feedback/Flyer0")) << "the coins have landed";
}

// Back at once after collecting: the panel goes with its count, and nothing of it is left flying
// over the menu, whose balance shows the new total.
TEST_F(BalanceFeedback, LeavingDuringTheCountLeavesNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(openTheDailyReward());
    ASSERT_TRUE(game.press("Canvas/MainMenu/DailyReward/CollectReward"));
    ASSERT_TRUE(game.press("Canvas/MainMenu/DailyReward/Back"));
    ASSERT_TRUE(game.waitFor("Canvas/MainMenu/Menu/TapToPlay", 2));
    game.frames(1);
    EXPECT_FALSE(game.active("Canvas/MainMenu/DailyReward"));
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(game.active("Canvas/Feedback/Flyer" + std::to_string(i))) << "flyer " << i << " flies on";
    EXPECT_FALSE(game.active("Canvas/Feedback/Amount0"));
    EXPECT_EQ(shown("Canvas/MainMenu/Menu/Balances/Coins"), 1050);
}

TEST_F(BalanceFeedback, ASecondRewardDuringTheCountEndsOnTheRightTotals) {
    const std::string coins = "Canvas/MainMenu/Menu/Balances/Coins";
    // Two goal rewards, the second while the first still counts.
    AchievementManager::OnAddReward.raise(100, 0, 0);
    EXPECT_EQ(countFor(coins, 1100, 0.3), -1);
    const int midway = shown(coins);
    EXPECT_GT(midway, 1000);
    AchievementManager::OnAddReward.raise(50, 2, 1);
    EXPECT_EQ(game.settings().getInt("TotalCoins"), 1150);
    EXPECT_GT(countFor(coins, 1150, 1.2), 0);
    EXPECT_EQ(shown(coins), 1150);
    EXPECT_EQ(shown("Canvas/MainMenu/Menu/Balances/Carrots"), 5);
    EXPECT_EQ(shown("Canvas/MainMenu/Menu/Balances/Apples"), 31);
}

TEST_F(BalanceFeedback, AnUpgradeCountsTheCoinsDownQuickly) {
    const std::string coins = "Canvas/MainMenu/Shop/Balances/Coins";
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/ShopButton"));
    ASSERT_TRUE(game.waitFor("Canvas/MainMenu/Shop/MagnetCard/Upgrade", 1));
    game.seconds(0.5);
    ASSERT_TRUE(game.press("Canvas/MainMenu/Shop/MagnetCard/Upgrade"));
    EXPECT_EQ(game.settings().getInt("TotalCoins"), 750);
    EXPECT_EQ(game.text("Canvas/Feedback/Amount0"), "-250");
    const double took = countFor(coins, 750, 1);
    EXPECT_GT(took, 0.3);
    EXPECT_LT(took, 0.5);
    EXPECT_FALSE(game.active("Canvas/Feedback/Flyer0")) << "nothing flies in for a spend";
}

// The run's apples are banked as the game over opens; its apple balance counts them in.
TEST_F(BalanceFeedback, TheGameOverCountsTheBankedApplesIn) {
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    ASSERT_TRUE(game.waitFor("Canvas/MainGamePlay", 2));
    game.seconds(1);
    GameConstantValues::AppleCount += 4;
    ASSERT_TRUE(game.waitFor("Canvas/GameOver/Results", 20));
    EXPECT_EQ(game.settings().getInt("TotalApples"), 34);
    const std::string apples = "Canvas/GameOver/Results/Totals/TotalApples";
    EXPECT_LT(shown(apples), 34);
    EXPECT_GT(countFor(apples, 34, 1.2), 0);
    EXPECT_EQ(shown("Canvas/GameOver/Results/Totals/TotalCarrots"), game.settings().getInt("TotalCarrots"));
}

// A new best score sets off the fireworks over its view, one burst after another.
TEST(BestScoreCelebration, FireworksBurstOverTheView) {
    RealGame game{{.stored = RealGame::returningPlayer}};
    game.toMenu();
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    ASSERT_TRUE(game.waitFor("Canvas/GameOver/BestScorePanel", 20));
    engine::GameObject* fireworks = game.find("Canvas/GameOver/BestScorePanel/Fireworks");
    ASSERT_NE(fireworks, nullptr);
    auto sparks = [&] {
        int n = 0;
        for (engine::Transform* firework : fireworks->transform().children())
            if (auto* burst = firework->child(0)->gameObject().getComponent<engine::ParticleSystem>())
                burst->forEachParticle([&](const engine::Particle&) { ++n; });
        return n;
    };
    game.seconds(0.3);
    EXPECT_GT(sparks(), 20);
    game.seconds(1.5);
    EXPECT_GT(sparks(), 20) << "the bursts follow one another";
}

// Under the new best score the ridden unicorn gallops, wearing the runner's look.
TEST(BestScoreCelebration, TheRiddenUnicornGallopsUnderTheScore) {
    RealGame game{{.stored = RealGame::returningPlayer}};
    game.toMenu();
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    ASSERT_TRUE(game.waitFor("Canvas/GameOver/BestScorePanel", 20));
    const std::string model = "Canvas/GameOver/BestScorePanel/RunningUnicorn/Unicorn/Model";
    engine::GameObject* leg = game.find(model + "/LegFrontLeft");
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(game.find(model + "/Body")->getComponent<engine::MeshRenderer>()->material,
              game.find("Unicorn/Model/Body")->getComponent<engine::MeshRenderer>()->material);
    float least = 1, most = -1;
    for (int f = 0; f < 30; ++f, game.frames(1)) {
        const float x = leg->transform().localRotation().x;
        least = std::min(least, x);
        most = std::max(most, x);
    }
    EXPECT_GT(most - least, 0.2f) << "the legs do not swing";
    EXPECT_EQ(game.logCount("Best score view has no running unicorn"), 0);
}

}  // namespace
