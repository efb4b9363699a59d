/*
 * Checks how the Applovin and Admob adapters turn network events into messages for the object that
 * asked for an ad, and when they load the next one. The fixture puts a counting wrapper in front
 * of the simulated Applovin network before the services start, so the adapter's own loads pass
 * through it. Applovin tests then either feed event strings straight to the adapter or play an ad
 * to its end; Admob tests go through the adapter's singleton. Results are read from a recorder's
 * message counts, the load counters and the log. The static callback pointers decide who is told,
 * so a test sets them before the event.
 */
#include "services_fixture.h"

#include "platform/engine/log.h"

namespace {

// The simulated Applovin network, with the loads the adapter asks for counted.
class CountingAppLovin : public platform::ads::AppLovin {
public:
    // Holds a reference only, so the wrapped network has to outlive this object.
    explicit CountingAppLovin(platform::ads::AppLovin& inner) : inner_(inner) {}
    void setSdkKey(const std::string& key) override { inner_.setSdkKey(key); }
    void initializeSdk() override { inner_.initializeSdk(); }
    // The listener goes to the wrapped network, so its events reach the adapter directly; only
    // calls towards the network pass through here.
    void setListener(Listener listener) override { inner_.setListener(std::move(listener)); }
    void preloadInterstitial() override {
        ++interstitialLoads;
        inner_.preloadInterstitial();
    }
    bool hasPreloadedInterstitial() override { return inner_.hasPreloadedInterstitial(); }
    void showInterstitial() override { inner_.showInterstitial(); }
    void loadRewardedInterstitial() override {
        ++rewardedLoads;
        inner_.loadRewardedInterstitial();
    }
    bool isIncentInterstitialReady() override { return inner_.isIncentInterstitialReady(); }
    void showRewardedInterstitial() override { inner_.showRewardedInterstitial(); }

    // Totals since construction, including the load made at start: a test expects 1 before it has
    // done anything, or compares with a count taken beforehand.
    int interstitialLoads = 0;
    int rewardedLoads = 0;

private:
    platform::ads::AppLovin& inner_;
};

// The wrapper is a member built from the base fixture's simulated network, which exists first
// because bases are constructed before members.
struct AdaptersFixture : ServicesFixture {
    CountingAppLovin lovin{ads.applovin()};
    IntiizeLovin_ZOR* lovinAdapter = nullptr;

    void SetUp() override {
        ServicesFixture::SetUp();
        // Must come before start(), or the adapter would make its first loads on another network
        // object and the counters would miss them.
        platform::ads::AppLovin::setCurrent(&lovin);
        start();
        engine::frames(runtime, 1);
        lovinAdapter = services->getComponent<IntiizeLovin_ZOR>();
    }
    void TearDown() override {
        // The current network is a raw pointer to a member of this fixture, so it is cleared
        // before that member is destroyed.
        platform::ads::AppLovin::setCurrent(nullptr);
        ServicesFixture::TearDown();
    }
};

TEST_F(AdaptersFixture, ApplovinStartsItsNetwork) {
    EXPECT_EQ(lovin.rewardedLoads, 1);
    EXPECT_EQ(lovin.interstitialLoads, 1);
    loadEverything();
    EXPECT_TRUE(lovin.isIncentInterstitialReady());
    EXPECT_TRUE(lovin.hasPreloadedInterstitial());
}

TEST_F(AdaptersFixture, ApplovinRewardApprovalPaysOnlyWhenWellFormed) {
    struct Case {
        const char* event;
        int watches;
        int loads;
    };
    // An approval needs a numeric amount and a field after it: 2.5 passes and a fourth field is
    // ignored, while "five", an empty amount or a missing third field pays nothing. A rejected
    // event sends no failure either and starts no load.
    for (const Case c : {Case{"REWARDAPPROVEDINFO|5|Carrots", 1, 1}, Case{"REWARDAPPROVEDINFO|2.5|coins|extra", 1, 1},
                         Case{"REWARDAPPROVEDINFO|5", 0, 0}, Case{"REWARDAPPROVEDINFO|five|Carrots", 0, 0},
                         Case{"REWARDAPPROVEDINFO||Carrots", 0, 0}, Case{"REWARDAPPROVEDINFO", 0, 0}}) {
        SCOPED_TRACE(c.event);
        auto& recorder = requester();
        WatchRewardedVideoAd_ZOR::callBackObject = &recorder.gameObject();
        // The load at start and those of earlier cases are already counted, so each case checks
        // only the difference.
        const int loadsBefore = lovin.rewardedLoads;
        lovinAdapter->onAppLovinEventReceived(c.event);
        EXPECT_EQ(recorder.counts["VideoWatches"], c.watches);
        EXPECT_EQ(recorder.counts["RewardedVideoFailed"], 0);
        EXPECT_EQ(lovin.rewardedLoads - loadsBefore, c.loads);
    }
}

TEST_F(AdaptersFixture, ApplovinFailuresAndHiddenInterstitials) {
    auto& recorder = requester();
    WatchRewardedVideoAd_ZOR::callBackObject = &recorder.gameObject();
    // A failed load is reported and retried at once: the load at start plus this retry makes 2.
    lovinAdapter->onAppLovinEventReceived("LOADFAILED");
    EXPECT_EQ(recorder.counts["RewardedVideoFailed"], 1);
    EXPECT_EQ(lovin.rewardedLoads, 2);
    // Stopping the video is reported as a failure too, but starts no load, so the count stays at
    // 2.
    lovinAdapter->onAppLovinEventReceived("VIDEOSTOPPED");
    EXPECT_EQ(recorder.counts["RewardedVideoFailed"], 2);
    EXPECT_EQ(lovin.rewardedLoads, 2);

    // An ordinary interstitial closes: nobody to tell, and a new one is preloaded.
    lovinAdapter->onAppLovinEventReceived("HIDDENINTER");
    EXPECT_EQ(lovin.interstitialLoads, 2);
    EXPECT_EQ(recorder.counts["AdWatched"], 0);
    auto& unlocker = requester("Unlocker");
    InterstitialBasedItemsUnlocking_ZOR::callBackObjectForInter = &unlocker.gameObject();
    lovinAdapter->onAppLovinEventReceived("HIDDENINTER");
    EXPECT_EQ(unlocker.counts["AdWatched"], 1);
    lovinAdapter->onAppLovinEventReceived("LOADEDINTER");
    // Read after both events: the second close and LOADEDINTER together add one preload, from 2 to
    // 3.
    EXPECT_EQ(lovin.interstitialLoads, 3);
    EXPECT_EQ(lovin.rewardedLoads, 2);
    // The pointer is static and outlives this test's objects, so it is not left pointing at the
    // unlocker.
    InterstitialBasedItemsUnlocking_ZOR::callBackObjectForInter = nullptr;
}

TEST_F(AdaptersFixture, ApplovinVideoEndToEnd) {
    loadEverything();
    auto& recorder = requester();
    WatchRewardedVideoAd_ZOR::callBackObject = &recorder.gameObject();
    // Shown on the network itself rather than through the adapter, so the payment checked below
    // comes from the adapter handling the network's events.
    lovin.showRewardedInterstitial();
    closeAd();
    EXPECT_EQ(recorder.counts["VideoWatches"], 1);
    EXPECT_EQ(recorder.counts["RewardedVideoFailed"], 0);
    loadEverything();
    EXPECT_TRUE(lovin.isIncentInterstitialReady());  // reloaded after paying
}

TEST_F(AdaptersFixture, AdmobRewardThenClose) {
    loadEverything();
    auto* admob = IntitializeAdmobAds_ZOR::_instance;
    ASSERT_TRUE(admob->HasRewardedAvaiable());
    auto& recorder = requester();
    WatchRewardedVideoAd_ZOR::callBackObject = &recorder.gameObject();
    std::vector<std::string> order;
    // Starts from no messages at all, so the empty check below covers every message name, not just
    // the two counted later.
    recorder.counts.clear();
    admob->ShowRewardedAds();
    engine::seconds(runtime, 9.9f);
    EXPECT_TRUE(recorder.counts.empty());
    closeAd();
    EXPECT_EQ(recorder.counts["VideoWatches"], 1);
    // With Admob the close is reported as a failure even after the reward, so the requester gets
    // both messages, once each; the Applovin run above gets only the payment.
    EXPECT_EQ(recorder.counts["RewardedVideoFailed"], 1);
    loadEverything();
    EXPECT_TRUE(admob->HasRewardedAvaiable());
}

TEST_F(AdaptersFixture, AdmobInterstitialCheckStartsALoad) {
    auto* admob = IntitializeAdmobAds_ZOR::_instance;
    EXPECT_FALSE(admob->HasAdmobInterstialAvaible());  // the first load is still running
    loadEverything();
    ASSERT_TRUE(admob->HasAdmobInterstialAvaible());
    auto& unlocker = requester("Unlocker");
    InterstitialBasedItemsUnlocking_ZOR::callBackObjectForInter = &unlocker.gameObject();
    admob->ShowAdmobInterstialAd();
    closeAd();
    EXPECT_EQ(unlocker.counts["AdWatched"], 1);
    // Checked before any time passes: the shown ad is used up and its replacement has not arrived
    // yet.
    EXPECT_FALSE(admob->HasAdmobInterstialAvaible());
    loadEverything();
    EXPECT_TRUE(admob->HasAdmobInterstialAvaible());  // reloaded on close
    InterstitialBasedItemsUnlocking_ZOR::callBackObjectForInter = nullptr;
}

TEST_F(AdaptersFixture, AdmobLoadFailuresAreLogged) {
    platform::ads::AdsTuning tuning = ads.tuning();
    // With the simulated ads disabled, both loads below end in "No fill"; the 2.5 seconds give
    // those answers time to arrive.
    tuning.enabled = false;
    ads.configure(tuning);
    engine::LogCapture log;
    IntitializeAdmobAds_ZOR::_instance->LoadRewardBasedVideo();
    IntitializeAdmobAds_ZOR::_instance->LoadInterstitialAd();
    engine::seconds(runtime, 2.5f);
    EXPECT_TRUE(log.contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(log.contains("HandleFailedToReceiveAd event received with message: No fill"));
}

}  // namespace
