#include <gtest/gtest.h>

#include "support/real_game.h"

namespace {

using testing_support::RealGame;

struct MenuPaths : ::testing::Test {
    RealGame game{{.stored = RealGame::returningPlayer}};
    void SetUp() override { game.toMenu(); }
};

// The run's coins, score and multiplier bar is there in every run, however the player came back
// to play, and nothing of the last run stays open under the menu.
TEST_F(MenuPaths, EveryRunShowsItsBarAndHomeLeavesNoDialogueOpen) {
    game.playUntilGameOver();
    ASSERT_TRUE(game.press("Canvas/GameOver/ProgressPanel/MainGameBTNs/PlayAgain"));
    game.seconds(0.5);
    EXPECT_TRUE(game.active("Canvas/MainGameData")) << "play again";

    game.playUntilGameOver();
    ASSERT_TRUE(game.press("Canvas/GameOver/ProgressPanel/MainGameBTNs/Home"));
    ASSERT_TRUE(game.waitFor("Canvas/MainMenu/Menu/TapToPlay", 2));
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    // Paused as soon as the run shows: the runner stands still and the first row is near.
    EXPECT_TRUE(game.waitFor("Canvas/MainGameData", 1)) << "home, then tap to play";

    ASSERT_TRUE(game.press("Canvas/MainGamePlay/PauseButton"));
    ASSERT_TRUE(game.press("Canvas/PauseDialogue/Home"));
    game.seconds(1);
    EXPECT_TRUE(game.active("Canvas/MainMenu/Menu"));
    EXPECT_FALSE(game.active("Canvas/PauseDialogue")) << "the pause dialogue stays under the menu";
    EXPECT_FALSE(game.active("Canvas/MainGameData")) << "the run's bar stays over the menu";
    EXPECT_EQ(game.refusals(), 0) << game.refusalLines().front();
}

// Each way into the unicorns leads back to a live menu.
TEST_F(MenuPaths, UnicornsFromTheGameOverLeadBackToTheMenu) {
    game.playUntilGameOver();
    ASSERT_TRUE(game.press("Canvas/GameOver/ProgressPanel/MainGameBTNs/Unicorns"));
    ASSERT_TRUE(game.waitFor("Canvas/UnicornSelection/Carousel/Back", 1));
    ASSERT_TRUE(game.press("Canvas/UnicornSelection/Carousel/Back"));
    game.seconds(1);
    EXPECT_TRUE(game.active("Canvas/MainMenu/Menu/TapToPlay"));
    EXPECT_FALSE(game.active("Canvas/UnicornSelection"));
    EXPECT_EQ(game.refusals(), 0);
}

}  // namespace
