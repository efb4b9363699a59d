/*
 * Drives the timed coin reward through its handlers and reads the result from labels, button
 * states and public fields. The fixture builds the object switched off, wires it, then activates
 * it, so the first countdown begins with its references in place. Time moves only through frame()
 * and wait(), so the boundaries are exact to a frame. A round runs from Confirm(), which restarts
 * the countdown, to GetReward() once both buttons are usable again.
 */
#include "progression/reward_after_time.h"

#include "progression_fixture.h"

namespace {

class TimedRewardTest : public ProgressionTest {
protected:
    engine::GameObject* root = nullptr;
    RewardAfterTime* reward = nullptr;

    void SetUp() override {
        ProgressionTest::SetUp();
        root = &object("TimedReward", nullptr, false);
        // Not assigned to any field here: the component has to find this child itself, and the
        // first test checks that mainPnl points to it.
        object("Panel", root, false);
        reward = &root->addComponent<RewardAfterTime>();
        reward->MyTimerText = label("Timer", root);
        reward->ButtonTimerText = label("ButtonTimer", root);
        reward->TakeReward = button("Take", root);
        reward->RewardedVideo = button("Video", root);
        reward->Amount = label("Amount", root);
        reward->confirmText = label("Confirm", root);
        reward->rewardVideoCoins = label("VideoCoins", root);
        root->setActive(true);
    }
    bool takeable() const { return reward->TakeReward->interactable() && reward->RewardedVideo->interactable(); }
};

TEST_F(TimedRewardTest, FirstCountdownLastsTwoMinutes) {
    EXPECT_EQ(reward->mainPnl->name(), "Panel");
    frame();
    // One frame of 0.02 s leaves 119.98 s, and the part seconds are dropped, which gives 01:59.
    EXPECT_EQ(reward->MyTimerText->text, "01:59");
    EXPECT_EQ(reward->ButtonTimerText->text, "01:59");
    EXPECT_FALSE(takeable());
    wait(119.9f);
    EXPECT_EQ(reward->y, 0);
    wait(0.2f);
    EXPECT_EQ(reward->MyTimerText->text, "0.00");
    EXPECT_EQ(reward->ButtonTimerText->text, "Claim");
    EXPECT_TRUE(takeable());
    EXPECT_EQ(reward->y, 1);
    wait(5);
    EXPECT_EQ(reward->y, 1);  // the end is handled once
}

TEST_F(TimedRewardTest, EachTakeRestartsWithTheNextLengthAndDoublesTheAmount) {
    struct Round {
        float length;
        const char* amount;
    };
    wait(120.1f);
    // Each pass stops 0.2 s before the end and then 0.1 s after it, so a length wrong by more than
    // that fails.
    for (const Round r : {Round{100, "100"}, Round{200, "200"}, Round{200, "400"}}) {
        SCOPED_TRACE(r.amount);
        reward->Confirm();
        EXPECT_EQ(reward->Amount->text, r.amount);
        wait(r.length - 0.2f);
        EXPECT_FALSE(takeable());
        wait(0.3f);
        EXPECT_TRUE(takeable());
        reward->GetReward();
        EXPECT_EQ(reward->confirmText->text, std::string("Get Coins: ") + r.amount);
    }
}

TEST_F(TimedRewardTest, VideoBonusIsShownByTheNextTake) {
    wait(120.1f);
    reward->Confirm();
    reward->VideoToDouble();
    EXPECT_EQ(reward->videoReward, 200);
    reward->GetReward();
    EXPECT_TRUE(reward->rewardVideoCoins->gameObject().activeSelf());
    EXPECT_EQ(reward->rewardVideoCoins->text, "VideoAd Reward: 200");
    EXPECT_FALSE(reward->watchRewarded);
}

TEST_F(TimedRewardTest, PanelOpensAndClosing) {
    reward->ShowRewardPanel();
    EXPECT_TRUE(reward->mainPnl->activeSelf());
    wait(120.1f);
    reward->ClosePnl();
    EXPECT_EQ(reward->ButtonTimerText->text, "Claim");
    // The fixture's panel has no animator, so closing takes the branch that logs.
    EXPECT_TRUE(logs.contains("no animator to close it"));
}

}  // namespace
