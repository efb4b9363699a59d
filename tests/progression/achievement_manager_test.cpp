/*
 * Takes achievements through their whole life: three are offered, one is started, progress is
 * reported, and it ends in a claim or in expiry. start() builds a new manager on the same store,
 * so calling it again stands for relaunching the game, and whatever the second manager knows came
 * from the store or from statics. Tests that need a known offer write the store before start(),
 * since activation reads it. Payouts arrive through the static OnAddReward event and are collected
 * in credited.
 */
#include "progression/achievement_manager.h"

#include <set>

#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "progression/achievement_box_claiminig.h"
#include "progression_fixture.h"
#include "services/reward_video_ad_caller_zor.h"

namespace {

using Type = Achievment::AchievmentType;

// Also the first position outside the list, which the test of misfit saved offers relies on.
constexpr int kDefinitions = 7;

// Keeps the current manager and its object tree, and listens for payouts for the whole length of a
// test, across restarts of the manager.
class AchievementTest : public ProgressionTest {
protected:
    engine::GameObject* root = nullptr;
    AchievementManager* manager = nullptr;
    // One entry for each payout, as coins, carrots, apples, so a test can check both the amounts
    // and that nothing was paid twice.
    std::vector<std::tuple<int, int, int>> credited;
    uint64_t creditToken = 0;

    void SetUp() override {
        ProgressionTest::SetUp();
        creditToken = AchievementManager::OnAddReward.add(
            this, [this](int coins, int carrots, int apples) { credited.emplace_back(coins, carrots, apples); });
    }
    void TearDown() override {
        // The event is static and the handler captures this fixture. Left subscribed, it would
        // write into a destroyed object when a later test pays out.
        AchievementManager::OnAddReward.remove(creditToken);
        ProgressionTest::TearDown();
    }

    // IDs start at 10 so that a position used where an ID belongs shows up: position 3 is stored
    // under "Progress13", not "Progress3". Coin rewards differ by position, which tells the tabs
    // apart, while every target is 20.
    static std::vector<Achievment> definitions() {
        std::vector<Achievment> list;
        const Type types[kDefinitions] = {Type::Coins,  Type::Carrot, Type::Apple,   Type::ScoreBooster,
                                          Type::Score,  Type::Magnet, Type::DoubleUp};
        for (int i = 0; i < kDefinitions; ++i) {
            Achievment a;
            a.achievmentType = types[i];
            a.AchievmentID = 10 + i;
            a.AchievmentTarget = 20;
            a.CoinsReward = 100 + i;
            a.CarrotReward = 2;
            a.AppleReward = 3;
            a.AchievmentTitle = "Title " + std::to_string(i);
            list.push_back(a);
        }
        return list;
    }

    UIDataForAchievment widgets(std::string name) {
        engine::GameObject& box = object(name, root);
        UIDataForAchievment w;
        w.TitleText = label("Title", &box);
        w.DiscriptionText = label("Details", &box);
        w.CoinsText = label("Coins", &box);
        w.CarrotText = label("Carrots", &box);
        w.AppleText = label("Apples", &box);
        w.ProgressText = label("Progress", &box);
        w.ProgressImage = image("Bar", &box);
        w.DoubleCoinsText = label("DoubleCoins", &box);
        w.DoubleCarrotText = label("DoubleCarrots", &box);
        w.DoubleAppleText = label("DoubleApples", &box);
        return w;
    }

    // A manager as the scene builds it; each call is a fresh start of the game on the same store.
    AchievementManager& start(int definitionCount = kDefinitions) {
        // A restart drops the previous tree and runs a frame before the next one is built.
        if (root) runtime.destroy(*root);
        frame();
        // Built inactive, because the references and definitions below are assigned after
        // addComponent and must be in place when the manager wakes.
        root = &object("Achievements", nullptr, false);
        manager = &root->addComponent<AchievementManager>();
        auto defs = definitions();
        // Keeps the front of the list: start(2) leaves positions 0 and 1.
        defs.resize(size_t(definitionCount));
        manager->allAchievments = defs;
        manager->RemainingTime = label("Remaining", root);
        manager->TimeInBox = label("TimeInBox", root);
        manager->RefreshTime = label("Refresh", root);
        manager->SingleBox = widgets("Single");
        manager->ClaimBoxData = widgets("ClaimData");
        for (int k = 0; k < 3; ++k) manager->AchievmentTabs.push_back(widgets("Tab" + std::to_string(k)));
        manager->AchievmentBox = object("Running", root, false);
        manager->BigAchievmentBox = object("Offer", root, false);
        manager->ClaimBox = object("Claim", root, false);
        manager->HandObject = object("Hand", root, false);
        manager->VideoAd = button("DoubleVideo", root);
        // The tests read the bools "Play" and "Hand" back from the animator, so the controller has
        // to declare both.
        auto controller = std::make_shared<engine::AnimatorController>("button");
        controller->addParameter("Play", engine::AnimatorParameterType::Bool);
        controller->addParameter("Hand", engine::AnimatorParameterType::Bool);
        controller->addState({.name = "Idle"});
        auto& animator = object("Button", root).addComponent<engine::Animator>();
        animator.setController(controller);
        manager->ImageToMove = animator;
        // Six hours are 21600 seconds, the full wait that the refresh tests compare with.
        manager->TimeToRefreshinHours = 6;
        // Activation is the moment the manager reads the store and makes its offer, so everything
        // a test wants it to find must be stored by now.
        root->setActive(true);
        return *manager;
    }

    Achievment& at(int position) { return manager->allAchievments[size_t(position)]; }
    std::vector<int> offer() const { return manager->FinalAchiements; }
    // Stores progress equal to the target of 20, under the ID and not the position. To affect the
    // offer it has to run before start().
    void accomplish(int position) { store.setInt("Progress" + std::to_string(10 + position), 20); }
    std::string remaining() const { return manager->RemainingTime->text; }
    bool playing() const { return manager->ImageToMove->getBool("Play"); }

    // Picks tab `tab` and starts it; returns the started achievement's position.
    int startTab(int tab) {
        // The order matters: the pick sets CurrentAchievment, and the start acts on it.
        manager->LoadAchiement(tab);
        manager->StartAchiement();
        return manager->CurrentAchievment;
    }
};

// Writes positions the way the manager saves them under "Indexes": commas, no spaces, no trailing
// comma. {4, 0, 6} becomes "4,0,6", and an empty list becomes an empty string.
std::string Joined(const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
}

TEST_F(AchievementTest, FirstStartOffersThreeDistinctSavesThemAndStampsTheRefresh) {
    start();
    const std::vector<int> first = offer();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 3u);
    EXPECT_EQ(store.getString("Indexes"), Joined(first));
    EXPECT_EQ(manager->AchievmentTabs[1].TitleText->text, at(first[1]).AchievmentTitle);
    EXPECT_EQ(manager->AchievmentTabs[2].CoinsText->text, std::to_string(at(first[2]).CoinsReward));
    ASSERT_TRUE(store.hasKey("RefreshTime"));
    // The stamp was made just now and the test clock has not been advanced, so the whole period is
    // left.
    EXPECT_EQ(manager->RemainingRefreshTime(), 6 * 3600);
    EXPECT_EQ(remaining(), "Achievement");
    EXPECT_EQ(AchievementManager::instance.get(), manager);

    // A later start restores the same offer in the same order.
    for (int restart = 0; restart < 3; ++restart) {
        // Order is compared too. Seven definitions allow 7 x 6 x 5 = 210 ordered offers, so a
        // fresh draw would hardly match three times running.
        start();
        EXPECT_EQ(offer(), first);
    }
}

TEST_F(AchievementTest, ExactlyThreeLeftAreOfferedInListOrderAndNotSaved) {
    // Four of seven are done, which leaves 1, 4 and 6. With exactly three there is nothing to
    // draw, so the offer follows the list and no "Indexes" is written.
    for (int p : {0, 2, 3, 5}) accomplish(p);
    start();
    EXPECT_EQ(offer(), (std::vector<int>{1, 4, 6}));
    EXPECT_EQ(store.getString("Indexes"), "");
}

TEST_F(AchievementTest, TwoLeftResetEveryRecordAndDrawFromTheWholeList) {
    // Five done leave two, too few for an offer. All progress goes back to zero, the two
    // unfinished ones included, and the draw starts again from seven candidates.
    for (int p : {0, 1, 2, 3, 4}) accomplish(p);
    start();
    for (int p = 0; p < kDefinitions; ++p) EXPECT_EQ(stored("Progress" + std::to_string(10 + p)), 0);
    EXPECT_EQ(offer().size(), 3u);
    EXPECT_EQ(store.getString("Indexes"), Joined(offer()));
}

TEST_F(AchievementTest, FewerThanThreeDefinitionsAreLoggedInsteadOfLooping) {
    accomplish(0);
    // Two definitions cannot fill three tabs even after a reset, so a draw that waits for three
    // distinct positions would not end. The offer stays empty instead.
    start(2);
    EXPECT_TRUE(offer().empty());
    EXPECT_TRUE(logs.contains("Achievements need at least 3 definitions"));
}

TEST_F(AchievementTest, SavedOfferThatDoesNotFitTheListIsDrawnAnew) {
    // In turn: a position one past the end, too few, too many, not numbers, an empty entry, a
    // negative position, a leading space, a trailing comma. The last would otherwise name a valid
    // offer, so the text is matched strictly.
    for (const char* saved : {"1,2,7", "1,2", "1,2,3,4", "a,b,c", "1,,2", "-1,2,3", " 1,2,3", "4,0,6,"}) {
        SCOPED_TRACE(saved);
        store.setString("Indexes", saved);
        // A fresh stamp means no refresh is due, so the redraw can only come from the misfit text.
        store.setString("RefreshTime", platform::nowTimeStampText());
        // Otherwise the message from the previous text would satisfy the check for this one.
        logs.clear();
        start();
        ASSERT_EQ(offer().size(), 3u);
        for (int p : offer()) EXPECT_TRUE(p >= 0 && p < kDefinitions);
        EXPECT_TRUE(logs.contains("does not fit the list of achievements"));
        EXPECT_EQ(store.getString("Indexes"), Joined(offer()));
    }
    // The counterpart of the last bad text: without its trailing comma it is accepted, and its
    // unsorted order is kept.
    store.setString("Indexes", "4,0,6");
    start();
    EXPECT_EQ(offer(), (std::vector<int>{4, 0, 6}));
}

TEST_F(AchievementTest, TheFirstTabPickStandsUntilTheNextRedraw) {
    start();
    manager->LoadAchiement(1);
    manager->LoadAchiement(2);
    // There are three tabs, so 7 names none of them. Like the second pick, it changes nothing.
    manager->LoadAchiement(7);
    EXPECT_EQ(manager->SelectedAchievmentIndex, 1);
    EXPECT_EQ(manager->CurrentAchievment, offer()[1]);
}

TEST_F(AchievementTest, StartingRecordsTheStartAndCountsDownInRealTime) {
    start();
    manager->ShowAchiementBox();
    EXPECT_TRUE(manager->BigAchievmentBox->activeSelf());
    const int p = startTab(0);
    const std::string id = std::to_string(10 + p);
    EXPECT_EQ(stored("isActivated" + id), 1);
    EXPECT_EQ(stored("DateTime" + id), 1);
    EXPECT_EQ(store.getString("String" + id), platform::nowTimeStampText());
    // The saved offer is dropped once one of its achievements is running.
    EXPECT_EQ(store.getString("Indexes"), "");
    EXPECT_FALSE(manager->BigAchievmentBox->activeSelf());
    // The label shows the limit less the time since the start, less one more second, because the
    // first tick is taken at once. With the 24 hour limit in force here, that is 86400 - 0 - 1 =
    // 86399 s.
    EXPECT_EQ(remaining(), "23:59:59");
    wait(1);
    EXPECT_EQ(remaining(), "23:59:58");
    EXPECT_EQ(manager->TimeInBox->text, remaining());

    // Coming back later finds it running with the time the clock says.
    clock.advance(3600);
    start();
    EXPECT_EQ(manager->CurrentAchievment, p);
    EXPECT_EQ(remaining(), "22:59:58");  // 3601 s after the start
}

TEST_F(AchievementTest, CountdownPicksUpFromTheClockWhenTheManagerComesBack) {
    start();
    startTab(0);
    root->setActive(false);  // hidden during a run: its routines stop
    // No routine counts these 30 seconds. The label is right afterwards because it is worked out
    // from the stored start: 86400 - 30 - 1 = 86369 s, or 23:59:29.
    wait(30);
    root->setActive(true);
    EXPECT_EQ(remaining(), "23:59:29");
    wait(1);
    EXPECT_EQ(remaining(), "23:59:28");
}

TEST_F(AchievementTest, OnlyReportsOfTheRunningTypeCount) {
    // Fixes which type sits behind each tab; a random draw would leave the test not knowing what
    // to report.
    store.setString("Indexes", "0,1,2");  // Coins, Carrot, Apple
    store.setString("RefreshTime", platform::nowTimeStampText());
    start();
    // Had this been counted, the progress read below would be 5 and not 0.
    manager->ReportProgress(5, Type::Coins);  // nothing running yet
    startTab(0);
    manager->ReportProgress(5, Type::Apple);
    EXPECT_EQ(at(0).GetCurrentProgress(), 0);
    // The static entry point needs no manager from the caller and reaches the running one. 7 of 20
    // fills 0.35 of the bar.
    AchievementManager::Report(7, Type::Coins);
    EXPECT_EQ(at(0).GetCurrentProgress(), 7);
    EXPECT_EQ(manager->SingleBox.ProgressText->text, "7/20");
    EXPECT_FLOAT_EQ(manager->SingleBox.ProgressImage->fillAmount(), 0.35f);
}

TEST_F(AchievementTest, ReachingTheTargetOffersTheClaimEvenAfterTheTimeLimit) {
    store.setString("Indexes", "0,1,2");
    store.setString("RefreshTime", platform::nowTimeStampText());
    start();
    startTab(0);
    // Overshoots the target of 20. The surplus is kept, not clipped, as the 25 read below shows.
    manager->ReportProgress(25, Type::Coins);
    EXPECT_EQ(remaining(), "Claim");
    EXPECT_EQ(manager->TimeInBox->text, "Claim");
    EXPECT_TRUE(playing());
    manager->ReportProgress(5, Type::Coins);  // already accomplished: dropped
    EXPECT_EQ(at(0).GetCurrentProgress(), 25);
    // Several ticks pass, and the countdown must not write a time over "Claim".
    wait(3);
    EXPECT_EQ(remaining(), "Claim");

    // Two days exceed the 24 hour limit, but expiry applies to unfinished achievements, so the
    // reward is still waiting after the restart.
    clock.advance(2 * 24 * 3600);
    start();
    EXPECT_EQ(manager->CurrentAchievment, 0);
    EXPECT_EQ(remaining(), "Claim");
    manager->ShowAchiementBox();
    EXPECT_TRUE(manager->ClaimBox->activeSelf());
    // The double label shows twice the reward of 100 before any video has been watched.
    EXPECT_EQ(manager->ClaimBoxData.DoubleCoinsText->text, "200");

    manager->ClaimNow();
    ASSERT_EQ(credited.size(), 1u);
    EXPECT_EQ(credited[0], std::make_tuple(100, 2, 3));
    // The two keys part ways on purpose: clearing the activation frees the manager to run another,
    // while the kept progress of 25 bars this one from the new offer.
    EXPECT_EQ(stored("isActivated10"), 0);
    EXPECT_EQ(stored("Progress10"), 25);  // claimed stays accomplished
    EXPECT_EQ(manager->CurrentAchievment, AchievementManager::kNone);
    EXPECT_EQ(offer().size(), 3u);
    for (int p : offer()) EXPECT_NE(p, 0);
    EXPECT_FALSE(playing());
    // The new offer is stamped afresh; the stamp from before the two days would have run out long
    // ago.
    EXPECT_EQ(manager->RemainingRefreshTime(), 6 * 3600);
    EXPECT_TRUE(manager->BigAchievmentBox->activeSelf());
}

TEST_F(AchievementTest, ExpiryResetsTheRecordAndShowsTheHandHintOncePerRun) {
    store.setString("Indexes", "0,1,2");
    store.setString("RefreshTime", platform::nowTimeStampText());
    start();
    startTab(1);
    manager->ReportProgress(3, Type::Carrot);
    root->setActive(false);
    // One hour past the 24 hour limit, with progress at 3 of 20, so the record expires.
    clock.advance(25 * 3600);  // the game was closed
    // The flag is static and outlives managers and tests. Clearing it stands for a new process in
    // which the hint has not been shown yet.
    AchievementManager::once = false;
    start();
    EXPECT_EQ(stored("isActivated11"), 0);
    EXPECT_EQ(stored("DateTime11"), 0);
    EXPECT_EQ(stored("Progress11"), 0);
    EXPECT_EQ(manager->CurrentAchievment, AchievementManager::kNone);
    EXPECT_EQ(remaining(), "Achievement");
    EXPECT_TRUE(AchievementManager::once);
    wait(0.6f);
    EXPECT_TRUE(manager->HandObject->activeSelf());
    EXPECT_TRUE(manager->ImageToMove->getBool("Hand"));
    wait(5);
    EXPECT_FALSE(manager->HandObject->activeSelf());

    // A restart without clearing the flag is the same run of the game, so the hand stays hidden.
    start();
    wait(3);
    EXPECT_FALSE(manager->HandObject->activeSelf());
}

TEST_F(AchievementTest, ExpiryWhileOpenEndsTheCountdown) {
    store.setString("Indexes", "0,1,2");
    store.setString("RefreshTime", platform::nowTimeStampText());
    start();
    // The field counts hours, so three seconds are 3/3600 of one. It is set before startTab, so
    // the countdown begins with the short limit.
    manager->allAchievments[2].TotalTimeInHours = 1.f / 3600 * 3;  // three seconds
    startTab(2);
    EXPECT_EQ(remaining(), "00:00:02");
    // The first tick already left two seconds. Two more ticks end the countdown, and the extra 0.1
    // s makes sure the last one has happened.
    wait(2.1f);
    EXPECT_EQ(remaining(), "Achievement");
    EXPECT_EQ(stored("isActivated12"), 0);
    EXPECT_TRUE(logs.contains("Deactivate this ahiement "));
}

TEST_F(AchievementTest, DoublingThenClaimingCreditsTwice) {
    store.setString("Indexes", "0,1,2");
    store.setString("RefreshTime", platform::nowTimeStampText());
    start();
    startTab(0);
    manager->ReportProgress(20, Type::Coins);
    manager->ShowAchiementBox();
    // Raises the event directly, in place of a watched video.
    RewardVideoAdCaller_ZOR::OnDoubleReward.raise();
    EXPECT_EQ(manager->ClaimBoxData.CoinsText->text, "200");
    EXPECT_EQ(manager->VideoAd->transform().localScale(), engine::vec3(0.5f));
    // Disabled after one use, so the same reward cannot be doubled again.
    EXPECT_FALSE(manager->VideoAd->interactable());
    manager->ClaimNow();
    ASSERT_EQ(credited.size(), 1u);
    // One payout of the doubled amounts, 2 x (100, 2, 3), not two payouts of the plain ones.
    EXPECT_EQ(credited[0], std::make_tuple(200, 4, 6));
    EXPECT_TRUE(manager->VideoAd->interactable());
    EXPECT_EQ(manager->VideoAd->transform().localScale(), engine::vec3(0.5f));
}

TEST_F(AchievementTest, ClaimWithNothingAccomplishedPaysNothing) {
    start();
    // Started but with no progress reported. Running is not enough for a payout; the target has to
    // be reached.
    startTab(0);
    manager->ClaimNow();
    EXPECT_TRUE(credited.empty());
    EXPECT_TRUE(logs.contains("Nothing accomplished to claim"));
}

TEST_F(AchievementTest, RefreshPeriodRedrawsOnItsOwnAndTheVideoRedrawsAtOnce) {
    start();
    manager->ShowAchiementBox();  // the offer box runs the refresh countdown
    EXPECT_EQ(manager->RefreshTime->text, "05:59:59");
    wait(1.1f);
    EXPECT_EQ(manager->RefreshTime->text, "05:59:58");

    const std::string stamped = store.getString("RefreshTime");
    // Advancing the clock alone changes nothing yet. The wait after it lets the countdown tick,
    // find the period over, redraw and stamp again.
    clock.advance(6 * 3600);
    wait(1.1f);
    EXPECT_NE(store.getString("RefreshTime"), stamped);
    // The redraw falls somewhere within the 1.1 s wait, so up to a second of the new period may be
    // gone.
    EXPECT_GE(manager->RemainingRefreshTime(), 6 * 3600 - 1);
    EXPECT_EQ(store.getString("Indexes"), Joined(offer()));

    // An hour into the period about five would be left, so the full six below prove that the video
    // made a new stamp.
    clock.advance(3600);
    RewardVideoAdCaller_ZOR::OnRefreshNow.raise();
    EXPECT_EQ(manager->RemainingRefreshTime(), 6 * 3600);
    EXPECT_EQ(offer().size(), 3u);
    EXPECT_EQ(manager->SelectedAchievmentIndex, AchievementManager::kNoneSelected);
}

TEST_F(AchievementTest, ClockSetBackLengthensTheRefreshWait) {
    start();
    clock.advance(-2 * 3600);
    // What is left is the stamp plus the period minus the present time, so a clock two hours back
    // adds two hours to the six.
    EXPECT_EQ(manager->RemainingRefreshTime(), 8 * 3600);
    clock.advance(-400LL * 24 * 3600);  // more than a year off counts as due
    EXPECT_EQ(manager->RemainingRefreshTime(), 6 * 3600 + 400 * 24 * 3600 + 2 * 3600);
}

TEST_F(AchievementTest, UnsubscribesWhenInactive) {
    start();
    // Both events are static, so a handler left behind would still be called on a hidden manager.
    root->setActive(false);
    EXPECT_EQ(RewardVideoAdCaller_ZOR::OnDoubleReward.subscriberCount(), 0u);
    EXPECT_EQ(RewardVideoAdCaller_ZOR::OnRefreshNow.subscriberCount(), 0u);
}

TEST_F(AchievementTest, ClaimBoxWakesItsButtonAfterTheDelay) {
    engine::GameObject& box = object("ClaimBox", nullptr, false);
    auto& claiming = box.addComponent<AchievementBoxClaiminig>();
    engine::GameObject& claim = object("Claim", &box);
    auto& animator = claim.addComponent<engine::Animator>();
    // The button counts as asleep while its animator is disabled; waking it means enabling the
    // animator.
    animator.setEnabled(false);
    claiming.ClaimButton = claim;
    claiming.DoubleRewardButton = button("Double", &box);
    box.setActive(true);
    // The checks at 2.9 s and 3.1 s enclose the delay without depending on the exact frame.
    wait(2.9f);
    EXPECT_FALSE(animator.enabled());
    wait(0.2f);
    EXPECT_TRUE(animator.enabled());
    // Once claimed, the reward can no longer be doubled.
    claiming.Claimed();
    EXPECT_FALSE(claiming.DoubleRewardButton->interactable());
}

}  // namespace
