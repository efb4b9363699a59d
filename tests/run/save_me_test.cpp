/*
 * Checks the continue panel that opens after a death: its price, the ways to pay for going on and
 * the ways it ends in the game over. The fixture starts a game, and dieAndOpen() brings a test to
 * the open panel. From there a test presses the pay button, raises an advert event or lets the
 * countdown run, then reads the settings, the static counters and the active panels. The carrot
 * count lives twice, in the settings and in GameConstantValues, and opening the panel replaces the
 * second with the first.
 */
#include "run/save_me.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "run/game_scene_fixture.h"
#include "services/reward_video_ad_caller_zor.h"

using GCV = GameConstantValues;

namespace {

struct SaveMeTest : ::testing::Test {
    runtest::GameScene scene;
    platform::Settings& settings() { return platform::Settings::current(); }
    void SetUp() override { scene.game->StartGame(); }
    // Dies and waits for the continue panel.
    void dieAndOpen() {
        scene.die();
        scene.seconds(0.3f);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(scene.saveMeDialogue->activeSelf());
    }
    // Sets both copies, since a change to the running count alone is undone when the panel opens.
    void storeCarrots(int n) {
        settings().setInt("TotalCarrots", n);
        GCV::TotalCarrots = n;
    }
};

TEST_F(SaveMeTest, ThePriceDoublesWithTheContinuesOfTheRun) {
    storeCarrots(100);
    // Indexed by the continues already used. The last price is 6, so the steps are not a plain
    // doubling.
    const int prices[] = {1, 2, 4, 6};
    for (int used = 0; used < 4; ++used) {
        GCV::SaveMeCount = used;
        // Closing and reopening the panel makes it work out the price again from the new count.
        scene.saveMeDialogue->setActive(false);
        scene.saveMeDialogue->setActive(true);
        EXPECT_EQ(scene.priceText->text, std::to_string(prices[used]));
        EXPECT_EQ(scene.videoPriceText->text, std::to_string(prices[used]));
        EXPECT_EQ(scene.balanceText->text, "100");
        EXPECT_TRUE(scene.payButton->activeSelf());
        EXPECT_FALSE(scene.videoButton->activeSelf());
    }
}

TEST_F(SaveMeTest, OpeningThePanelDropsCarrotsNotYetStored) {
    storeCarrots(0);
    GCV::TotalCarrots = 3;  // picked up in this run
    dieAndOpen();
    EXPECT_EQ(GCV::TotalCarrots, 0);
    EXPECT_FALSE(scene.payButton->activeSelf());
    EXPECT_TRUE(scene.videoButton->activeSelf());
}

TEST_F(SaveMeTest, PayingWithCarrotsContinuesTheRun) {
    storeCarrots(3);
    dieAndOpen();
    EXPECT_EQ(scene.saveMe->totalTime, 150);
    scene.saveMe->ButtonSaveMeClick();
    EXPECT_EQ(settings().getInt("TotalCarrots"), 2);
    EXPECT_EQ(scene.saveMe->elapsedSteps(), 0);
    EXPECT_TRUE(scene.saveMe->counting());
    scene.seconds(0.3f);  // the closing animation hides the panel
    EXPECT_FALSE(scene.saveMeDialogue->activeSelf());
    // Longer than the 3 s countdown, so a count still running would have brought the game over by
    // now.
    scene.seconds(4);
    EXPECT_EQ(GCV::SaveMeCount, 1);
    EXPECT_TRUE(GCV::IsGameStarted);
    EXPECT_FALSE(scene.gameOver->activeSelf());
}

TEST_F(SaveMeTest, AFirstDeathPaidByVideoLeavesFourCarrots) {
    storeCarrots(0);
    dieAndOpen();
    RewardVideoAdCaller_ZOR::OnSaveMe.raise();
    EXPECT_FALSE(scene.saveMeDialogue->activeSelf());
    // The video brings 5 carrots and the price of 1 is taken from them: 0 + 5 - 1 = 4.
    EXPECT_EQ(settings().getInt("TotalCarrots"), 4);
    EXPECT_EQ(GCV::TotalCarrots, 4);
    scene.seconds(1);
    EXPECT_EQ(GCV::SaveMeCount, 1);
    EXPECT_FALSE(scene.gameOver->activeSelf());
}

TEST_F(SaveMeTest, AFourthDeathPaidByVideoIsStillTooPoor) {
    storeCarrots(0);
    GCV::SaveMeCount = 3;
    dieAndOpen();
    engine::LogCapture log;
    RewardVideoAdCaller_ZOR::OnSaveMe.raise();
    // After three continues the price is 6, which the 5 carrots from the video do not reach. They
    // stay stored, and no continue is counted.
    EXPECT_TRUE(log.contains("Required 6Have Keys  5"));
    EXPECT_TRUE(log.contains("Not Enough Keys"));
    EXPECT_TRUE(scene.gameOver->activeSelf());
    EXPECT_FALSE(scene.saveMeDialogue->activeSelf());
    EXPECT_EQ(settings().getInt("TotalCarrots"), 5);
    EXPECT_EQ(GCV::SaveMeCount, 3);
}

TEST_F(SaveMeTest, TheCountdownRunsOutIntoTheGameOver) {
    storeCarrots(0);
    dieAndOpen();
    // The 150 steps take 3 s, so half the fill is left at 1.5 s, and the next wait ends just past
    // the end, at 3.1 s.
    scene.seconds(1.5f);
    EXPECT_NEAR(scene.cooldown->fillAmount(), 0.5f, 0.02f);
    scene.seconds(1.6f);
    EXPECT_TRUE(scene.gameOver->activeSelf());
    EXPECT_FALSE(scene.saveMeDialogue->activeSelf());
    EXPECT_FALSE(scene.mainGamePlay->activeSelf());
}

TEST_F(SaveMeTest, APressAfterTheCountdownIsIgnored) {
    storeCarrots(5);
    dieAndOpen();
    while (scene.saveMe->elapsedSteps() < scene.saveMe->totalTime) scene.frames(1);
    EXPECT_FLOAT_EQ(scene.cooldown->fillAmount(), 0);
    // The count has run out but the game over comes a frame later; a press in that gap must not
    // take a carrot.
    scene.saveMe->ButtonSaveMeClick();
    EXPECT_EQ(settings().getInt("TotalCarrots"), 5);
    scene.frames(1);
    EXPECT_TRUE(scene.gameOver->activeSelf());
    EXPECT_FALSE(scene.saveMeDialogue->activeSelf());
}

TEST_F(SaveMeTest, AFailedVideoEndsTheRunAndALateResultIsNotSeen) {
    storeCarrots(0);
    dieAndOpen();
    RewardVideoAdCaller_ZOR::OnSaveMeAdFailed.raise();
    EXPECT_TRUE(scene.gameOver->activeSelf());
    EXPECT_FALSE(scene.saveMeDialogue->activeSelf());
    // A panel that still listened would store the reward and change the 0 checked below.
    RewardVideoAdCaller_ZOR::OnSaveMe.raise();
    EXPECT_EQ(settings().getInt("TotalCarrots"), 0);
}

TEST_F(SaveMeTest, WaitingForAVideoStopsTheCountdown) {
    storeCarrots(0);
    dieAndOpen();
    scene.saveMe->WaitForVideo();
    // Outlasts the 3 s countdown, so the panel can still be open only if the count has stopped.
    scene.seconds(5);
    EXPECT_TRUE(scene.saveMeDialogue->activeSelf());
    EXPECT_FALSE(scene.gameOver->activeSelf());
}

}  // namespace
