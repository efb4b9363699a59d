/*
 * Follows a rewarded video from the request to what it pays out. WatchRewardedVideoAd_ZOR checks
 * the connection, picks a network from the showAds switch and the "rewarded_ads_sequence" setting,
 * and reports VideoWatches or RewardedVideoFailed to its callBackObject. The button and overlay
 * components turn that report into coins, events or an unlocked item. Tests step 0.1 s after a
 * request so that the connection check can answer, then close the ad and refill the networks
 * before the next one.
 */
#include "services_fixture.h"

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/text.h"
#include "services/destroyable_rewarded_ad_caller_zor.h"
#include "services/reward_video_ad_caller_zor.h"
#include "services/rewarded_video_confirmation_popup_zor.h"

namespace {

using platform::ads::AdNetwork;

struct RewardedFixture : ServicesFixture {
    int saveMe = 0, saveMeFailed = 0;

    void SetUp() override {
        ServicesFixture::SetUp();
        // The events are static and outlive the fixture, so these handlers are registered under
        // this fixture's address and removed in TearDown(). Left in place, they would write to
        // counters that no longer exist.
        RewardVideoAdCaller_ZOR::OnSaveMe.add(this, [this] { ++saveMe; });
        RewardVideoAdCaller_ZOR::OnSaveMeAdFailed.add(this, [this] { ++saveMeFailed; });
        start();
        loadEverything();
    }
    void TearDown() override {
        RewardVideoAdCaller_ZOR::OnSaveMe.removeAll(this);
        RewardVideoAdCaller_ZOR::OnSaveMeAdFailed.removeAll(this);
        ServicesFixture::TearDown();
    }
    // Makes a button whose kind, stored in RewardInteger, decides what a watched video pays. The
    // name matters where a test presses the button through engine::pressButton(), which looks it
    // up by name.
    RewardVideoAdCaller_ZOR& button(int kind, const std::string& name = "VideoButton") {
        auto& object = runtime.createObject(name);
        auto& caller = object.addComponent<RewardVideoAdCaller_ZOR>();
        caller.RewardInteger = kind;
        auto& b = object.addComponent<engine::Button>();
        b.onClick.addListener([&caller] { caller.CallRewardedVideo(); });
        return caller;
    }
    // The network whose video a request puts on screen (the check answers in 30 ms).
    std::string requestFrom(ReplyRecorder& recorder) {
        // The receiver has to be set before the request, because the outcome is reported to
        // whichever object is held here.
        WatchRewardedVideoAd_ZOR::callBackObject = &recorder.gameObject();
        WatchRewardedVideoAd_ZOR::instance->CallRewardedAd();
        engine::seconds(runtime, 0.1f);
        return onScreen();
    }
};

TEST_F(RewardedFixture, SaveMeWithoutNetworkFailsAtOnce) {
    network.reachability = platform::NetworkReachability::NotReachable;
    button(3).CallRewardedVideo();
    EXPECT_TRUE(toasted("No, Network Available"));
    EXPECT_EQ(saveMeFailed, 1);
    // The failure comes from the reachability test alone: no ping is sent and no time needs to
    // pass.
    EXPECT_TRUE(network.pinged().empty());
}

TEST_F(RewardedFixture, ShowAdsOffTriesOnlyAdmob) {
    showAds(false);
    auto& recorder = requester();
    EXPECT_EQ(requestFrom(recorder), "Admob");
    closeAd();
    EXPECT_EQ(recorder.counts["VideoWatches"], 1);
    // Nothing loaded now: a failure and a new load, though Unity and Applovin stand ready.
    EXPECT_EQ(requestFrom(recorder), "");
    EXPECT_EQ(recorder.counts["RewardedVideoFailed"], 2);  // one from the close, one now
    EXPECT_TRUE(platform::ads::UnityAds::current().isReady(platform::ads::UnityAds::kRewardedPlacement));
    loadEverything();
    EXPECT_TRUE(IntitializeAdmobAds_ZOR::_instance->HasRewardedAvaiable());
}

TEST_F(RewardedFixture, SequenceTenRotatesUnityApplovinAdmob) {
    showAds(true);
    // Value 10 moves on by one network with each request and returns to Unity on the fourth.
    platform::Settings::current().setInt("rewarded_ads_sequence", 10);
    auto& recorder = requester();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(requestFrom(recorder));
        closeAd();
        // Refills every network after each video, so the order seen comes from the rotation and
        // not from what happens to be loaded.
        loadEverything();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Unity", "Applovin", "Admob", "Unity"}));
    EXPECT_EQ(recorder.counts["VideoWatches"], 4);
}

TEST_F(RewardedFixture, UnknownSequenceShowsNothingAndSaysNothing) {
    showAds(true);
    platform::Settings::current().setInt("rewarded_ads_sequence", 5);
    auto& recorder = requester();
    EXPECT_EQ(requestFrom(recorder), "");
    // With an unknown sequence the requester hears neither success nor failure, so it can't rely
    // on getting a report for each request.
    EXPECT_TRUE(recorder.counts.empty());
}

TEST_F(RewardedFixture, NothingReadyFailsWithAToast) {
    showAds(true);
    platform::Settings::current().setInt("rewarded_ads_sequence", 1);
    platform::ads::AdsTuning tuning = ads.tuning();
    // Keeps used videos from being replaced, so that three shows leave all the networks empty.
    tuning.enabled = false;
    ads.configure(tuning);
    auto& recorder = requester();
    requestFrom(recorder);  // Unity's video is used up ...
    closeAd();
    for (int i = 0; i < 2; ++i) {  // ... then Admob's and Applovin's
        requestFrom(recorder);
        closeAd();
    }
    // The videos shown so far have left reports of their own, so the counts are cleared to isolate
    // the last request.
    recorder.counts.clear();
    EXPECT_EQ(requestFrom(recorder), "");
    EXPECT_EQ(recorder.counts["RewardedVideoFailed"], 1);
    EXPECT_TRUE(toasted("Sorry,No Video Available"));
}

TEST_F(RewardedFixture, SkippedUnityVideoKeepsSaveMeWaiting) {
    showAds(true);
    platform::Settings::current().setInt("rewarded_ads_sequence", 1);
    // The scripted skip covers one show only; the second video below runs to its reward.
    ads.scriptShow(AdNetwork::Unity, platform::ads::ShowOutcome::Skip);
    auto& saveMeButton = button(3);
    saveMeButton.CallRewardedVideo();
    engine::seconds(runtime, 0.1f);
    EXPECT_EQ(onScreen(), "Unity");
    closeAd();
    // A skipped Unity video raises neither event. The player may try again, and only the finished
    // video counts.
    EXPECT_EQ(saveMe, 0);
    EXPECT_EQ(saveMeFailed, 0);
    loadEverything();
    saveMeButton.CallRewardedVideo();
    engine::seconds(runtime, 0.1f);
    closeAd();
    EXPECT_EQ(saveMe, 1);
}

TEST_F(RewardedFixture, AdmobRewardThenCloseReachesSaveMeBoth) {
    showAds(false);
    button(3).CallRewardedVideo();
    engine::seconds(runtime, 0.1f);
    ASSERT_EQ(onScreen(), "Admob");
    closeAd();
    // Admob reports the reward and then, on closing, a failure as well. Listeners must expect both
    // events from a single watched video.
    EXPECT_EQ(saveMe, 1);
    EXPECT_EQ(saveMeFailed, 1);
}

TEST_F(RewardedFixture, CoinsAndApplesPayOnce) {
    showAds(true);
    platform::Settings::current().setInt("rewarded_ads_sequence", 1);
    for (auto [kind, key, amount] : {std::tuple{0, "TotalCoins", 200}, std::tuple{5, "TotalApples", 20}}) {
        SCOPED_TRACE(key);
        const std::string name = std::string("Video") + key;
        button(kind, name);
        ASSERT_TRUE(engine::pressButton(runtime, name));
        engine::seconds(runtime, 0.1f);
        closeAd();
        loadEverything();
        EXPECT_EQ(platform::Settings::current().getInt(key), amount);
        // After paying out, the button can no longer be pressed, so the second attempt starts no
        // video and the total stays at 200 coins or 20 apples.
        EXPECT_FALSE(engine::pressButton(runtime, name));
        engine::seconds(runtime, 0.1f);
        EXPECT_EQ(onScreen(), "");
        EXPECT_EQ(platform::Settings::current().getInt(key), amount);
    }
}

TEST_F(RewardedFixture, EventsByKind) {
    struct Kind {
        int kind;
        engine::Event<>* event;
    };
    for (auto [kind, event] :
         {Kind{1, &RewardVideoAdCaller_ZOR::OnRefreshNow}, Kind{2, &RewardVideoAdCaller_ZOR::OnDoubleReward},
          Kind{4, &RewardVideoAdCaller_ZOR::OnDoubleCoins}, Kind{6, &RewardVideoAdCaller_ZOR::OnUpgrade20},
          Kind{7, &RewardVideoAdCaller_ZOR::OnClaimUnicorn}}) {
        int raised = 0;
        event->add(this, [&raised] { ++raised; });
        auto& caller = button(kind);
        // Called directly, without an ad, because only the mapping from kind to event is tested
        // here.
        caller.VideoWatches();
        caller.RewardedVideoFailed();  // only Save Me cares
        EXPECT_EQ(raised, 1) << kind;
        event->removeAll(this);
    }
    EXPECT_EQ(saveMeFailed, 0);
}

TEST_F(RewardedFixture, ConfirmationPopupStartsTheVideoAndClosesAfterIt) {
    showAds(true);
    // Value 2 puts Applovin first, which is the network expected on screen below.
    platform::Settings::current().setInt("rewarded_ads_sequence", 2);
    auto& popup = runtime.createObject("Popup");
    auto& confirm = popup.addComponent<RewardedVideoConfirmationPopup_ZOR>();
    // The popup hides itself in its first frame. That has to be over before the caller opens it,
    // or it would vanish again.
    engine::frames(runtime, 1);
    EXPECT_FALSE(popup.activeSelf());  // hides itself when it starts
    auto& caller = button(4);
    caller.showPopup = true;
    caller.confirmationPopup = &popup;
    int doubled = 0;
    RewardVideoAdCaller_ZOR::OnDoubleCoins.add(this, [&] { ++doubled; });
    // With showPopup set, this call only opens the popup; the video waits for ShowRewardedAd().
    caller.CallRewardedVideo();
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(onScreen(), "");
    confirm.ShowRewardedAd();
    engine::seconds(runtime, 0.1f);
    EXPECT_EQ(onScreen(), "Applovin");
    closeAd();
    EXPECT_EQ(doubled, 1);
    EXPECT_FALSE(popup.activeSelf());
    // The handler refers to the local counter, so it must be removed before the test returns; the
    // fixture's TearDown() covers only the two Save Me events.
    RewardVideoAdCaller_ZOR::OnDoubleCoins.removeAll(this);
}

struct OverlayFixture : RewardedFixture {
    engine::GameObject* item = nullptr;
    engine::Button* itemButton = nullptr;

    // Builds a new item with a lock as its child and points the fixture at that item. The lock's
    // object name, "UnicornLock", is also the settings key under which its progress is stored.
    DestroyableRewardedAdCaller_ZOR& overlay(DestroyableRewardedAdCaller_ZOR::RewardedVideoType type, int count,
                                             engine::Text** label = nullptr) {
        item = &runtime.createObject("Item");
        itemButton = &item->addComponent<engine::Button>();
        auto& lock = runtime.createObject("UnicornLock", &item->transform());
        // Kept inactive until type, count and label are set, so that the component starts up with
        // its final values when it is activated.
        lock.setActive(false);
        auto& o = lock.addComponent<DestroyableRewardedAdCaller_ZOR>();
        o.rewardedVideoType = type;
        o.unLockOnVideoCount = count;
        if (label) {
            *label = &runtime.createObject("Count", &lock.transform()).addComponent<engine::Text>();
            o.textToShowCount = *label;
        }
        lock.setActive(true);
        return o;
    }
    void watch(DestroyableRewardedAdCaller_ZOR& o) {
        o.CallRewardedVideo();
        engine::seconds(runtime, 0.1f);
        closeAd();
        loadEverything();
    }
};

TEST_F(OverlayFixture, CountOverlayUnlocksOnTheThirdVideo) {
    showAds(true);
    platform::Settings::current().setInt("rewarded_ads_sequence", 1);
    engine::Text* label = nullptr;
    auto& o = overlay(DestroyableRewardedAdCaller_ZOR::RewardedVideoType::VideoCountUnlock, 3, &label);
    // This reference turns false once the object is destroyed, so it can be tested after the
    // unlock, when o must no longer be used.
    engine::Ref<engine::GameObject> lock = &o.gameObject();
    EXPECT_EQ(label->text, "0/3");
    EXPECT_FALSE(itemButton->enabled());
    watch(o);
    EXPECT_EQ(label->text, "1/3");
    watch(o);
    EXPECT_EQ(label->text, "2/3");
    EXPECT_FALSE(itemButton->enabled());
    watch(o);
    engine::frames(runtime, 1);
    EXPECT_TRUE(itemButton->enabled());
    EXPECT_FALSE(lock);
    EXPECT_EQ(platform::Settings::current().getInt("UnicornLock"), 3);

    // Next time the overlay reads 3, counts one more and unlocks at once.
    overlay(DestroyableRewardedAdCaller_ZOR::RewardedVideoType::VideoCountUnlock, 3);
    engine::frames(runtime, 1);
    // The new lock has removed itself from under the item without another video being watched.
    EXPECT_EQ(item->transform().children().size(), 0u);
    EXPECT_TRUE(itemButton->enabled());
    EXPECT_EQ(platform::Settings::current().getInt("UnicornLock"), 4);
}

TEST_F(OverlayFixture, PermanentAndTemporaryUnlocks) {
    using Type = DestroyableRewardedAdCaller_ZOR::RewardedVideoType;
    for (Type type : {Type::PremanentUnlock, Type::TempUnlock}) {
        // Both types store under the same key, so the permanent unlock of the first round must not
        // carry over into the second.
        platform::Settings::current().deleteKey("UnicornLock");
        overlay(type, 1).VideoWatches();
        engine::frames(runtime, 1);
        EXPECT_TRUE(itemButton->enabled());
        overlay(type, 1);  // the overlay of the next visit
        engine::frames(runtime, 1);
        // A permanent unlock is found again by the second overlay, which opens the item at once. A
        // temporary one is not, so the new overlay keeps the item's button disabled.
        EXPECT_EQ(itemButton->enabled(), type == Type::PremanentUnlock);
    }
}

TEST_F(OverlayFixture, WithoutNetworkOnlyAToast) {
    network.reachability = platform::NetworkReachability::NotReachable;
    auto& o = overlay(DestroyableRewardedAdCaller_ZOR::RewardedVideoType::TempUnlock, 1);
    o.CallRewardedVideo();
    EXPECT_TRUE(toasted("No, Network Available"));
    o.RewardedVideoFailed();
    EXPECT_TRUE(toasted("Rewarded Video Ad Failed"));
    // Neither the missing network nor a reported failure may unlock the item.
    EXPECT_FALSE(itemButton->enabled());
}

}  // namespace
