#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock/time_stamp.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "progression/achievement_manager.h"
#include "progression/stored_keys.h"
#include "run/game_constant_values.h"
#include "support/real_game.h"

namespace {

using testing_support::RealGame;
using Kind = Achievment::AchievmentType;

constexpr const char* kGoalsButton = "Canvas/MainMenu/Menu/AchievementsButton";

// One goal of each kind, as assets/progression.json defines them.
struct Goal {
    int id;
    Kind kind;
    int target;
    int hours;
};
constexpr Goal kGoals[] = {{1, Kind::Coins, 200, 24},  {2, Kind::Carrot, 3, 24}, {3, Kind::Apple, 10, 24},
                           {4, Kind::ScoreBooster, 5, 12}, {5, Kind::Score, 5000, 24}, {6, Kind::Magnet, 5, 12},
                           {7, Kind::DoubleUp, 3, 24}};

// A returning player who picked and started `goal` just now and has made `progress` toward it.
RealGame::Options playing(const Goal& goal, int progress) {
    return {.stored = [goal, progress](platform::Settings& s) {
        RealGame::returningPlayer(s);
        s.setInt(FamilyKey(StoredKeys::IsActivated, goal.id), 1);
        s.setInt(FamilyKey(StoredKeys::DateTime, goal.id), 1);
        s.setString(FamilyKey(StoredKeys::String, goal.id), platform::nowTimeStampText());
        s.setInt(FamilyKey(StoredKeys::AchievmentProgress, goal.id), progress);
    }};
}

// Moves the device clock to `seconds` before the goal's deadline.
void toBeforeDeadline(RealGame& game, const Goal& goal, int64_t seconds) {
    const std::string started = game.settings().getString(FamilyKey(StoredKeys::String, goal.id));
    const int64_t elapsed = platform::elapsedSecondsSince(platform::parseTimeStamp(started));
    game.host().clock().advance(int64_t(goal.hours) * 3600 - elapsed - seconds);
}

int progressOf(RealGame& game, const Goal& goal) {
    return game.settings().getInt(FamilyKey(StoredKeys::AchievmentProgress, goal.id));
}

// A goal's whole target reported during a run, a few seconds after its deadline or before it:
// late, it counts for nothing, whatever the goal counts.
TEST(GoalDeadline, ProgressAfterTheDeadlineCountsForNothingForEveryKind) {
    for (const Goal& goal : kGoals) {
        for (const bool late : {false, true}) {
            RealGame game(playing(goal, 0));
            game.toMenu();
            ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
            game.seconds(1);
            // The deadline passes during the run, with the menu (and the goals' countdown) out of sight.
            toBeforeDeadline(game, goal, 3);
            game.seconds(late ? 7 : 1);
            AchievementManager::Report(goal.target, goal.kind);
            if (late) {
                EXPECT_LT(progressOf(game, goal), goal.target) << "goal " << goal.id;
                EXPECT_EQ(game.settings().getInt(FamilyKey(StoredKeys::IsActivated, goal.id)), 0) << "goal " << goal.id;
            } else {
                EXPECT_GE(progressOf(game, goal), goal.target) << "goal " << goal.id;
            }
        }
    }
}

// The player: 4,999 of 5,000 points, the game reopened 3 s before the deadline; the game
// over's score report comes after it.
TEST(GoalDeadline, AGameOverAfterTheDeadlineCompletesNothing) {
    const Goal& score = kGoals[4];
    RealGame game(playing(score, score.target - 1));
    game.toMenu();
    toBeforeDeadline(game, score, 3);
    game.playUntilGameOver();
    EXPECT_LT(progressOf(game, score), score.target);
    ASSERT_TRUE(game.press("Canvas/GameOver/ProgressPanel/MainGameBTNs/Home"));
    game.seconds(1);
    EXPECT_NE(game.text("Canvas/MainMenu/Menu/RemainingTime"), "Claim");
}

// After a claim the next goal's doubling video is offered again, and the goals button pulses
// while a goal waits to be claimed.
TEST(GoalClaim, TheNextGoalOffersItsVideoAndTheButtonLightsUpForAClaim) {
    const Goal& coins = kGoals[0];
    RealGame game(playing(coins, coins.target));
    game.toMenu();
    game.seconds(2.5);
    auto* highlight = game.find(kGoalsButton)->getComponent<engine::Animator>();
    ASSERT_NE(highlight, nullptr) << "the goals button has no highlight";
    EXPECT_TRUE(highlight->getBool("Play"));
    EXPECT_EQ(highlight->currentStateName(), "Pulse");
    float largest = 0;
    for (int f = 0; f < 50; ++f, game.frames(1))
        largest = std::max(largest, game.find(kGoalsButton)->transform().localScale().x);
    EXPECT_GT(largest, 1.05f) << "the highlight does not show";

    ASSERT_TRUE(game.press(kGoalsButton));
    ASSERT_TRUE(game.waitFor("Canvas/MainMenu/ClaimBox/Claim", 1));
    ASSERT_TRUE(game.press("Canvas/MainMenu/ClaimBox/Claim"));
    game.seconds(0.5);
    EXPECT_FALSE(highlight->getBool("Play"));
    ASSERT_TRUE(game.press("Canvas/MainMenu/BigAchievmentBox/Tab0/Pick"));
    ASSERT_TRUE(game.press("Canvas/MainMenu/BigAchievmentBox/Start"));
    int next = 0;
    for (int id = 1; id <= 9 && !next; ++id)
        if (game.settings().getInt(FamilyKey(StoredKeys::IsActivated, id)) == 1) next = id;
    ASSERT_NE(next, 0) << "no next goal started";
    game.settings().setInt(FamilyKey(StoredKeys::AchievmentProgress, next), 1000000);
    ASSERT_TRUE(game.press(kGoalsButton));
    ASSERT_TRUE(game.waitFor("Canvas/MainMenu/ClaimBox", 1));
    auto* doubling = game.find("Canvas/MainMenu/ClaimBox/DoubleReward")->getComponent<engine::Button>();
    EXPECT_TRUE(doubling->canBePressed()) << "the next goal's Double (video) stays off";
}

// One run, one number: the results show the score the best score keeps.
TEST(RunResults, TheGameOverShowsTheScoreAsTheBestScoreKeepsIt) {
    RealGame game({.stored = RealGame::returningPlayer});
    game.toMenu();
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    ASSERT_TRUE(game.waitFor("Canvas/SaveMe", 30));
    GameConstantValues::CurrentScore = 24.6f;
    ASSERT_TRUE(game.waitFor("Canvas/GameOver/BestScorePanel/TapToContinue", 10));
    EXPECT_EQ(game.settings().getInt(StoredKeys::BestScore), 24);
    game.seconds(1.2);
    ASSERT_TRUE(game.press("Canvas/GameOver/BestScorePanel/TapToContinue"));
    game.seconds(2);
    EXPECT_EQ(game.text("Canvas/GameOver/Results/Score"), "24");
}

}  // namespace
