// One whole loop of the game on a small gameplay scene: the first menu load on a fresh store, a
// run, death, the continue panel running out, the game-over panel, the claim and back home with
// the balances shown.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock/fixed_clock.h"
#include "progression/game_over.h"
#include "progression/menu_operaions.h"
#include "run/game_scene_fixture.h"
#include "track/information_of_item.h"

namespace {

// Adds the menu and the game-over panel to the shared gameplay scene and wires them to its game
// and runner, so that one test can follow the same balances through each view.
class WholeLoopTest : public ::testing::Test {
protected:
    platform::FixedClock clock;
    runtest::GameScene scene;
    MenuOperaions* menu = nullptr;
    GameOver* gameOver = nullptr;

    void SetUp() override {
        platform::Clock::setCurrent(&clock);
        clock.followRuntime(&scene.rt);
        engine::Runtime& rt = scene.rt;

        // The menu on the main menu view.
        engine::GameObject& mainMenu = *scene.mainMenu;
        // Switched off while the menu is added and wired. It is activated at the end of SetUp,
        // after the manager.
        mainMenu.setActive(false);
        menu = &mainMenu.addComponent<MenuOperaions>();
        menu->Menu = &child("Menu", mainMenu);
        menu->Privacy = &child("Privacy", mainMenu, false);
        menu->RateUs = &child("RateUs", mainMenu, false);
        menu->CoinsText = &child("Coins", mainMenu).addComponent<engine::Text>();
        menu->CarrotsText = &child("Carrots", mainMenu).addComponent<engine::Text>();
        menu->ApplesText = &child("Apples", mainMenu).addComponent<engine::Text>();
        menu->ScoreText = &child("Best", mainMenu).addComponent<engine::Text>();
        menu->RealUnicorn = scene.runner;
        menu->MenuUnicorn = &rt.createObject("MenuUnicorn");
        menu->gameManager = scene.game;
        // The link goes both ways: the menu starts the run through the game, and the game reaches
        // the menu through this field.
        scene.game->menuManager = menu;

        // The game-over panel.
        engine::GameObject& panel = *scene.gameOver;
        gameOver = &panel.addComponent<GameOver>();
        gameOver->TotalCarrots = &child("Carrots", panel).addComponent<engine::Text>();
        gameOver->TotalCoins = &child("Coins", panel).addComponent<engine::Text>();
        gameOver->CurrentCoins = &child("RunCoins", panel).addComponent<engine::Text>();
        gameOver->CurrentScore = &child("RunScore", panel).addComponent<engine::Text>();
        gameOver->DoubleCoins = &child("DoubleCoins", panel).addComponent<engine::Text>();
        gameOver->ClaimBTN = &child("Claim", panel);
        gameOver->MainGameBTNs = &child("Navigation", panel);
        gameOver->BestScorePanel = &child("Best", panel, false);
        gameOver->GameCompletePanel = &child("Results", panel, false);
        gameOver->ProgressPanel = &child("Progress", panel, false);
        // The bar and the two groups below hang under the progress panel, not the game-over panel,
        // so they are visible only while the progress panel is open.
        gameOver->FillingBar = &child("Bar", *gameOver->ProgressPanel).addComponent<engine::Image>();
        gameOver->ClaimData = &child("ClaimUnicorn", *gameOver->ProgressPanel);
        gameOver->UpgradeBarData = &child("UpgradeBar", *gameOver->ProgressPanel);

        // The first menu load of a fresh store (Tutorial done, as the scene leaves it).
        scene.manager->setActive(false);
        // Off and on again puts the manager through its activation once more. This comes before
        // the menu is activated, so the starting values are in the store when the menu reads its
        // balances.
        scene.manager->setActive(true);
        mainMenu.setActive(true);
        scene.frames(1);
    }
    void TearDown() override {
        // The scene is declared after the clock and so is destroyed first. Letting go of its
        // runtime here keeps the clock from holding a pointer to a destroyed object.
        clock.followRuntime(nullptr);
        platform::Clock::setCurrent(nullptr);
    }

    // Creates an object under the given parent. The runtime owns it, so the returned reference is
    // good for as long as the scene lives.
    engine::GameObject& child(const std::string& name, engine::GameObject& parent, bool active = true) {
        engine::GameObject& o = scene.rt.createObject(name, &parent.transform());
        o.setActive(active);
        return o;
    }
};

// The steps build on each other and cannot be reordered: the run fills the counters, death stores
// the best score and the food, the claim stores the coins, and only then does the menu show them
// all.
TEST_F(WholeLoopTest, MenuRunDeathGameOverClaimAndHome) {
    platform::Settings& store = platform::Settings::current();
    EXPECT_EQ(menu->CoinsText->text, "0");
    EXPECT_EQ(menu->ScoreText->text, "0");
    EXPECT_EQ(store.getFloat("MagnetPower"), 10);
    EXPECT_TRUE(menu->Privacy->activeSelf());
    menu->AcceptPolicy();

    menu->TabToPlay();
    // The run does not begin within the tap itself, so time has to pass before the menu is hidden
    // and the runner is shown.
    scene.seconds(0.6f);
    EXPECT_FALSE(menu->Menu->activeSelf());
    EXPECT_TRUE(GameConstantValues::IsGameStarted);
    EXPECT_TRUE(scene.runner->activeSelf());

    scene.seconds(2);
    // The pickups are raised as events, without items on the track, so the counts are exact
    // whatever the runner passes.
    for (int i = 0; i < 7; ++i) InformationOfItem::OnCollectCoin.raise();
    InformationOfItem::OnCollectCarrot.raise();
    InformationOfItem::OnCollectApple.raise();
    EXPECT_EQ(GameConstantValues::CurrentCoinsCount, 7);
    EXPECT_GT(GameConstantValues::CurrentScore, 0);

    scene.die();
    scene.seconds(5);  // the continue panel runs out
    // The remaining steps all need the game-over panel, so there is no point in going on without
    // it.
    ASSERT_TRUE(scene.gameOver->activeInHierarchy());
    // The best score is stored as a whole number, so 57.8 would become 57. It is kept in a local
    // because the menu is compared with it after going home.
    const int best = int(std::floor(GameConstantValues::CurrentScore));
    EXPECT_EQ(store.getInt("BestScore"), best);
    EXPECT_EQ(store.getInt("TotalCarrots"), 1);  // the carrot picked up in the run is kept
    EXPECT_EQ(store.getInt("TotalApples"), 1);
    // The apple has moved to the stored total, and the run's own count is back at zero, so it
    // cannot be added twice.
    EXPECT_EQ(GameConstantValues::AppleCount, 0);
    EXPECT_TRUE(gameOver->BestScorePanel->activeSelf());  // any score beats an empty store
    gameOver->HideBestScorePanel();
    EXPECT_EQ(gameOver->CurrentCoins->text, "7");

    gameOver->ClaimNow();
    scene.seconds(1);
    // Coins reach the stored total through the claim: 0 in the fresh store plus 7 from the run.
    EXPECT_EQ(store.getInt("TotalCoins"), 7);
    EXPECT_TRUE(gameOver->ProgressPanel->activeSelf());
    // One finished run moves the stored progress from nothing to a fifth. The tolerance allows for
    // float rounding.
    EXPECT_NEAR(store.getFloat("Progress"), 0.2f, 1e-6);

    scene.game->Home();
    // Gives the views one frame to settle before they are read.
    scene.frames(1);
    EXPECT_FALSE(scene.gameOver->activeSelf());
    EXPECT_TRUE(scene.mainMenu->activeInHierarchy());
    EXPECT_EQ(menu->CoinsText->text, "7");
    EXPECT_EQ(menu->ScoreText->text, std::to_string(best));
    EXPECT_EQ(menu->CarrotsText->text, "1");
    EXPECT_EQ(menu->ApplesText->text, "1");
    // The menu's unicorn and the runner trade places: at home the first is shown and the second
    // hidden.
    EXPECT_TRUE(menu->MenuUnicorn->activeSelf());
    EXPECT_FALSE(scene.runner->activeSelf());
}

}  // namespace
