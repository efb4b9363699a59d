/*
 * Drives the run manager through a full gameplay scene: menu load, run start, scoring, speed ramp,
 * pickups, pause, death, continue and the way back to the menu. A test calls the manager or raises
 * a pickup event, steps the scene by frames, then reads the static run values, the saved settings
 * and the active flags of the panels. Time moves only through those steps, so the frame counts
 * decide which timers have run out. The last test builds a manager with no references at all.
 */
#include "run/game_manger.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/log.h"
#include "run/game_scene_fixture.h"
#include "track/hurdle_crossed.h"
#include "track/information_of_item.h"

using GCV = GameConstantValues;

namespace {

// The scene is built anew for each test and has already run one frame, so the manager's load is
// over when a test body begins.
struct GameMangerTest : ::testing::Test {
    runtest::GameScene scene;
    GameManger& game() { return *scene.game; }
    platform::Settings& settings() { return platform::Settings::current(); }
};

// The scene wipes the settings before it loads, so the two times of 10 found here were written
// during the load. It also stores Tutorial as 1, which is why IsToturial is false.
TEST_F(GameMangerTest, TheMenuLoadBindsTheRunStateAndRepairsThePowerUpTimes) {
    EXPECT_EQ(GCV::PlayerTrans.get(), &scene.runner->transform());
    EXPECT_EQ(GCV::EffectsManager.get(), scene.effects->getComponent<EffectsManager>());
    EXPECT_FALSE(GCV::IsToturial);
    EXPECT_FLOAT_EQ(settings().getFloat("MagnetPower"), 10);
    EXPECT_FLOAT_EQ(settings().getFloat("ScorePower"), 10);
    EXPECT_FLOAT_EQ(GCV::MagnetPowerTime, 10);
    EXPECT_TRUE(scene.mainMenu->activeSelf());
    EXPECT_FALSE(scene.mainGamePlay->activeSelf());
    EXPECT_EQ(game().unicornController(), scene.hero);
}

TEST_F(GameMangerTest, TheScoreGrowsByAFifthPerSixtiethOfASecondAtTheDefaults) {
    game().StartGame();
    EXPECT_TRUE(GCV::IsGameStarted);
    EXPECT_TRUE(scene.mainGamePlay->activeSelf());
    EXPECT_FALSE(scene.mainMenu->activeSelf());
    EXPECT_TRUE(scene.controls->activeSelf());
    // One frame adds 0.02 * 60 * 0.2 = 0.24 points. Fifty frames would land on 12 exactly, where a
    // small float error could show 11; the 51st takes the score to 12.24.
    scene.frames(51);  // 1.02 s
    EXPECT_NEAR(GCV::CurrentScore, 1.02f * 60 * 0.2f, 1e-3);
    EXPECT_EQ(scene.scoreText->text, "12");
    EXPECT_EQ(scene.xText->text, "x1");
    EXPECT_EQ(scene.remainingText->text, "987");  // 1000 - 12.24, rounded down
    EXPECT_TRUE(scene.highScore->activeSelf());
}

TEST(GameMangerScore, AFasterMachineEarnsNoMorePoints) {
    for (float fps : {30.f, 60.f, 144.f, 240.f}) {
        // A fresh scene for each frame rate resets the static score. Ten seconds must give about
        // 120 points whether they come as 300 frames or as 2400.
        runtest::GameScene scene;
        scene.game->StartGame();
        scene.seconds(10, 1 / fps);
        EXPECT_NEAR(GCV::CurrentScore, 10 * 60 * 0.2f, 0.5f) << fps;
    }
}

TEST_F(GameMangerTest, PassingTheBestScoreHidesTheHintWithItsSound) {
    GCV::BestScore = 3;
    game().StartGame();
    scene.frames(5);
    EXPECT_TRUE(scene.highScore->activeSelf());
    int guard = 0;
    // At about 0.24 points a frame the best score of 3 falls near the 13th frame. The guard ends
    // the loop if the score stops growing.
    while (GCV::CurrentScore < 3 && guard++ < 100) {
        ASSERT_TRUE(scene.highScore->activeSelf());
        // Clearing before the step leaves just the sounds of the frame that passed the best score
        // for the check after the loop.
        scene.recorder().clear();
        scene.frames(1);
    }
    EXPECT_FALSE(scene.highScore->activeSelf());
    EXPECT_EQ(scene.effectsPlayed(), std::vector<std::string>{"HighScoreGameplay"});
}

TEST_F(GameMangerTest, EveryDeathCostsAPointAndStopsTheScore) {
    game().StartGame();
    scene.frames(20);
    const float before = GCV::CurrentScore;
    scene.die();
    // The fatal frame may still earn its 0.24 points before the point is taken. The tolerance
    // accepts a loss of 1 as well as one of 0.76.
    EXPECT_NEAR(GCV::CurrentScore, before + 0.2f - 1, 0.21f);
    const float after = GCV::CurrentScore;
    EXPECT_FALSE(scene.controls->activeSelf());
    // The continue panel waits after a death: it is still hidden 0.2 s after the fatal frame and
    // has to be up 0.3 s later.
    scene.frames(10);
    EXPECT_FLOAT_EQ(GCV::CurrentScore, after);
    EXPECT_FALSE(scene.saveMeDialogue->activeSelf());
    scene.seconds(0.3f);
    EXPECT_TRUE(scene.saveMeDialogue->activeSelf());
}

TEST_F(GameMangerTest, TheSpeedRampKeepsItsPhaseAcrossRuns) {
    // 1500 frames of 0.02 s are 30 s.
    game().StartGame();
    // 1495 frames are 29.9 s, just short of the first rise; the ten after them end at 30.1 s. Both
    // sides of the moment are checked so that an early rise fails too.
    scene.frames(1495);
    EXPECT_FLOAT_EQ(GCV::GameSpeed, 0.5f);
    scene.frames(10);
    EXPECT_FLOAT_EQ(GCV::GameSpeed, 0.51f);
    // The animation speed follows the game speed divided by 0.4, here 1.275.
    EXPECT_FLOAT_EQ(scene.hero->animSpeed, 0.51f / 0.4f);
    scene.frames(1500);
    EXPECT_FLOAT_EQ(GCV::GameSpeed, 0.52f);
    // Home at 75 s, a new run at 80 s: the next rise still comes at 90 s, 10 s into the run.
    scene.frames(750);
    game().Home();
    scene.frames(250);
    game().StartGame();
    // The new run drops the speed to 0.5 but leaves the ramp's clock running, so the two must not
    // be reset together.
    EXPECT_FLOAT_EQ(GCV::GameSpeed, 0.5f);
    scene.frames(490);
    EXPECT_FLOAT_EQ(GCV::GameSpeed, 0.5f);
    scene.frames(10);
    EXPECT_FLOAT_EQ(GCV::GameSpeed, 0.51f);
    EXPECT_TRUE(game().speedRampStarted());
}

TEST_F(GameMangerTest, PickupsCountAndReport) {
    game().StartGame();
    scene.recorder().clear();
    for (int i = 0; i < 3; ++i) InformationOfItem::OnCollectCoin.raise();
    InformationOfItem::OnCollectApple.raise();
    InformationOfItem::OnCollectCarrot.raise();
    EXPECT_EQ(GCV::CurrentCoinsCount, 3);
    EXPECT_EQ(scene.coinText->text, "3");
    EXPECT_EQ(GCV::AppleCount, 1);
    EXPECT_EQ(GCV::TotalCarrots, 1);
    // Five pickups give two one-shot sounds, both Apple; the list is compared whole, so an extra
    // coin sound would fail.
    EXPECT_EQ(scene.effectsPlayed(), (std::vector<std::string>{"Apple", "Apple"}));
}

TEST_F(GameMangerTest, APickedUpCarrotIsBankedAtOnceSoTheContinuePanelCanSpendIt) {
    // The saved balance and the one in memory are separate, so both are set to zero. The single
    // carrot then is the whole balance and just covers the first continue, priced at 1, which is
    // why the panel offers payment and not the video.
    settings().setInt("TotalCarrots", 0);
    GCV::TotalCarrots = 0;
    game().StartGame();
    InformationOfItem::OnCollectCarrot.raise();
    EXPECT_EQ(settings().getInt("TotalCarrots"), 1);
    scene.die();
    scene.seconds(0.5f);
    ASSERT_TRUE(scene.saveMeDialogue->activeSelf());
    EXPECT_EQ(GCV::TotalCarrots, 1);
    EXPECT_TRUE(scene.payButton->activeSelf());
    EXPECT_FALSE(scene.videoButton->activeSelf());
}

TEST_F(GameMangerTest, LeavingAPausedRunBanksItsCoins) {
    // Both exits run in the same scene. The saved total goes back to 100 each time, so a coin
    // count carried over from the first run would show as 108 in the second.
    for (bool viaHome : {true, false}) {
        settings().setInt("TotalCoins", 100);
        game().StartGame();
        for (int i = 0; i < 4; ++i) InformationOfItem::OnCollectCoin.raise();
        game().GamePause();
        EXPECT_TRUE(game().IsPaused);
        EXPECT_FALSE(GCV::IsGameStarted);
        EXPECT_TRUE(scene.pauseDialogue->activeSelf());
        EXPECT_FALSE(scene.controls->activeSelf());
        if (viaHome)
            game().Home();
        else
            game().PlayAgain();
        EXPECT_EQ(settings().getInt("TotalCoins"), 104) << (viaHome ? "Home" : "PlayAgain");
        EXPECT_FALSE(game().IsPaused);
        scene.frames(1);
    }
}

TEST_F(GameMangerTest, LeavingAfterAGameOverLeavesTheCoinsToThePanel) {
    settings().setInt("TotalCoins", 100);
    game().StartGame();
    InformationOfItem::OnCollectCoin.raise();
    game().ShowGameOver();
    EXPECT_TRUE(scene.gameOver->activeSelf());
    EXPECT_FALSE(scene.mainGameData->activeSelf());
    game().Home();
    // The game-over panel of this scene is a bare object that banks nothing. A total of 101 would
    // therefore mean that the manager had banked the coin itself.
    EXPECT_EQ(settings().getInt("TotalCoins"), 100);
    EXPECT_TRUE(scene.mainMenu->activeSelf());
    EXPECT_FALSE(scene.gameOver->activeSelf());
    EXPECT_FALSE(scene.hero->allowMove);
}

TEST_F(GameMangerTest, PauseAndResumeFreezeAndRestartTheRun) {
    game().StartGame();
    scene.frames(10);
    game().GamePause();
    const float score = GCV::CurrentScore;
    scene.frames(10);
    EXPECT_FLOAT_EQ(GCV::CurrentScore, score);
    EXPECT_FALSE(scene.player->enabled());
    game().ResumeGame();
    EXPECT_FALSE(scene.pauseDialogue->activeSelf());
    // IsPaused clears as soon as the resume is asked for, while IsGameStarted stays false until
    // the countdown ends. Code that needs a live run has to look at IsGameStarted.
    EXPECT_FALSE(game().IsPaused);
    // The run waits out its 3-2-1 first, then goes on and the score counts again.
    scene.seconds(3 * game().ResumeStepSeconds - 0.05f);
    EXPECT_FALSE(GCV::IsGameStarted);
    EXPECT_FLOAT_EQ(GCV::CurrentScore, score);
    scene.seconds(0.1f);
    EXPECT_TRUE(GCV::IsGameStarted);
    EXPECT_TRUE(scene.player->enabled());
    EXPECT_TRUE(scene.controls->activeSelf());
    const float live = GCV::CurrentScore;
    scene.frames(10);
    EXPECT_NEAR(GCV::CurrentScore, live + 10 * 0.02f * 60 * 0.2f, 0.25f);
}

TEST_F(GameMangerTest, AContinueRunsTheSequenceAndCountsOnlyAtItsEnd) {
    settings().setInt("TotalCarrots", 10);
    GCV::TotalCarrots = 10;
    game().StartGame();
    scene.frames(5);
    scene.die();
    game().RebornPlayer();
    // The first continue costs 1 of the 10 carrots. It is paid at the start of the sequence, both
    // in memory and in the settings, although the continue is counted later.
    EXPECT_EQ(GCV::TotalCarrots, 9);
    EXPECT_EQ(settings().getInt("TotalCarrots"), 9);
    // The runner loses its Player tag for the length of the sequence and has it back once the run
    // goes on.
    EXPECT_EQ(scene.runner->tag(), "Untagged");
    EXPECT_FLOAT_EQ(scene.pos().y, 1);
    EXPECT_TRUE(scene.rebornParticle->getComponent<engine::ParticleSystem>()->isPlaying());
    scene.seconds(0.3f);
    EXPECT_FALSE(scene.hero->IsPlayerDead);
    // The runner is alive again at 0.3 s, but the continue is not yet counted. The count sets the
    // next price, so it must rise once, at the end.
    EXPECT_EQ(GCV::SaveMeCount, 0);
    scene.seconds(0.2f);
    EXPECT_EQ(GCV::SaveMeCount, 1);
    EXPECT_TRUE(GCV::IsGameStarted);
    EXPECT_FALSE(GCV::IsPlayerDead);
    EXPECT_EQ(scene.runner->tag(), "Player");
    EXPECT_TRUE(scene.hero->allowMove);
    const float score = GCV::CurrentScore;
    scene.frames(5);
    EXPECT_GT(GCV::CurrentScore, score);
    // The score already grows here while the controls are still hidden; they come back within the
    // next 2 s.
    EXPECT_FALSE(scene.controls->activeSelf());
    scene.seconds(2);
    EXPECT_TRUE(scene.controls->activeSelf());
}

TEST_F(GameMangerTest, AContinueWithoutTheCarrotsChangesNothing) {
    GCV::TotalCarrots = 0;
    game().StartGame();
    scene.die();
    engine::LogCapture log;
    game().RebornPlayer();
    EXPECT_TRUE(log.contains("Show game fail here "));
    EXPECT_EQ(scene.runner->tag(), "Player");
    // One second is longer than the half second a paid continue needs, so a sequence started by
    // mistake would have revived the runner by now.
    scene.seconds(1);
    EXPECT_EQ(GCV::SaveMeCount, 0);
    EXPECT_TRUE(scene.hero->IsPlayerDead);
}

TEST_F(GameMangerTest, TheShopAndTheSelectionSwitchScreens) {
    game().StartGame();
    game().ShowGameOver();
    game().ShowSelection();
    EXPECT_TRUE(scene.selection->activeSelf());
    // The unicorns are a panel of the menu: the menu is live beneath them for their Back.
    EXPECT_TRUE(scene.mainMenu->activeSelf());
    EXPECT_FALSE(scene.gameOver->activeSelf());
    game().Shop();
    EXPECT_TRUE(scene.mainMenu->activeSelf());
    EXPECT_FALSE(scene.selection->activeSelf());
}

TEST_F(GameMangerTest, TheTutorialEndStartsTheScoreAndShowsTheControls) {
    // The scene was loaded with Tutorial at 1, so the start itself has to take up the changed
    // value. A normal start shows the controls at once; this one holds them back.
    settings().setInt("Tutorial", 0);
    game().StartGame();
    EXPECT_FALSE(scene.controls->activeSelf());
    HurdleCrossed::OnTutorialEnded.raise();
    EXPECT_TRUE(scene.controls->activeSelf());
    scene.frames(10);
    // The tutorial's end restarts the one chain of ticks: the rate stays a fifth per 1/60 s.
    EXPECT_NEAR(GCV::CurrentScore, 10 * 0.02f * 60 * 0.2f, 0.25f);
}

TEST(GameMangerMissingReferences, OperationsLogAndDoNothing) {
    engine::Runtime rt;
    engine::LogCapture log;
    // No scene fixture is used here, so the static values are reset by hand, before the manager
    // exists and again at the end for the tests that follow.
    GCV::ResetToInitialValues();
    auto& game = rt.createObject("GameManager").addComponent<GameManger>();
    // One step lets the component start before it is called, and the log capture is already open
    // to catch what it reports then.
    rt.step(0.02f);
    game.StartGame();
    game.GamePause();
    game.ResumeGame();
    game.RebornPlayer();
    game.ShowGameOver();
    game.Home();
    game.PlayAgain();
    game.Shop();
    game.ShowSelection();
    InformationOfItem::OnCollectCoin.raise();
    rt.step(0.02f);
    EXPECT_TRUE(log.contains("Run manager has no"));
    GCV::ResetToInitialValues();
}

}  // namespace
