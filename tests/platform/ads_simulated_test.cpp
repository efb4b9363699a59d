/*
 * Runs the simulated ad networks on a stepped runtime and checks what each network's interface
 * reports for a load, a full view, an early close and a refusal. Ads fill and finish only as the
 * runtime is stepped, so most checks come in pairs around a moment set by the tuning, or shortly
 * after it. The same simulator serves Unity, AppLovin and Admob, which is why one network's ad can
 * block another's. Scripted answers replace chance where a test needs a particular outcome, and
 * must be set before the load or show they decide. The last test stands apart and covers reading
 * the tuning from a JSON file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ads/simulated_ads.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"

using namespace platform::ads;

namespace {

// Gives each test a fresh runtime with its own simulator. The runtime is declared first because
// members are built in order and the simulator is looked up from it.
struct SimulatedAdsFixture : ::testing::Test {
    engine::Runtime runtime;
    SimulatedAds& ads = SimulatedAds::of(runtime);

    void SetUp() override {
        AdsTuning tuning;
        // Loads succeed after 1 s, a rewarded video lasts 10 s and pays 5 Carrots. The times
        // stepped in the tests rest on these numbers, so changing one here means changing them
        // too.
        for (auto& n : tuning.networks) n = {1.0f, 1.0f, 4.0f, 10.0f, 5, "Carrots"};
        ads.configure(tuning);
    }
};

TEST_F(SimulatedAdsFixture, UnityFillsAfterLatencyAndReportsEachOutcome) {
    UnityAds& unity = UnityAds::current();
    EXPECT_FALSE(unity.isReady(UnityAds::kRewardedPlacement));
    unity.initialize("game", false);
    // 0.9 s falls short of the 1 s load and the next 0.2 s passes it, so the placement must fill
    // between the two checks.
    engine::seconds(runtime, 0.9f);
    EXPECT_FALSE(unity.isReady(UnityAds::kRewardedPlacement));
    engine::seconds(runtime, 0.2f);
    ASSERT_TRUE(unity.isReady(UnityAds::kRewardedPlacement));
    ASSERT_TRUE(unity.isReady());

    std::vector<ShowResult> results;
    unity.show(UnityAds::kRewardedPlacement, [&](ShowResult r) { results.push_back(r); });
    ASSERT_NE(ads.showing(), nullptr);
    EXPECT_EQ(ads.showing()->network, AdNetwork::Unity);
    // The same bracket around the 10 s video: no result at 9.9 s, Finished by 10.1 s.
    engine::seconds(runtime, 9.9f);
    EXPECT_TRUE(results.empty());
    engine::seconds(runtime, 0.2f);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_EQ(ads.showing(), nullptr);

    // The placement refills by itself; a scripted skip closes it at half its length.
    engine::seconds(runtime, 1.1f);
    ads.scriptShow(AdNetwork::Unity, ShowOutcome::Skip);
    unity.show(UnityAds::kRewardedPlacement, [&](ShowResult r) { results.push_back(r); });
    // Half of 10 s is 5 s, so the skip has been reported by 5.1 s.
    engine::seconds(runtime, 5.1f);
    EXPECT_EQ(results.back(), ShowResult::Skipped);

    // Not ready: Failed, delivered from the frame loop.
    unity.show(UnityAds::kRewardedPlacement, [&](ShowResult r) { results.push_back(r); });
    // Only about 0.1 s has passed since the skip, less than the 1 s refill, so the placement is
    // empty. The count is still 2 because the callback does not run inside show; the frame below
    // delivers it.
    EXPECT_EQ(results.size(), 2u);
    engine::frames(runtime, 1);
    EXPECT_EQ(results.back(), ShowResult::Failed);
}

TEST_F(SimulatedAdsFixture, ApplovinSpeaksInEventStrings) {
    AppLovin& lovin = AppLovin::current();
    std::vector<std::string> events;
    lovin.setListener([&](const std::string& e) { events.push_back(e); });
    lovin.loadRewardedInterstitial();  // before initialising: refused
    engine::frames(runtime, 1);
    EXPECT_EQ(events, std::vector<std::string>{"LOADFAILED"});
    lovin.setSdkKey("key");
    lovin.initializeSdk();
    lovin.loadRewardedInterstitial();
    lovin.preloadInterstitial();
    // Scripted answers go to the loads that finish first: the interstitial's, then the video's.
    ads.scriptLoad(AdNetwork::Applovin, false);
    ads.scriptLoad(AdNetwork::Applovin, true);
    engine::seconds(runtime, 1.05f);
    EXPECT_TRUE(lovin.isIncentInterstitialReady());
    EXPECT_FALSE(lovin.hasPreloadedInterstitial());
    lovin.showRewardedInterstitial();
    engine::seconds(runtime, 10.1f);
    // The events list is never cleared, so it still starts with the refused load. The reward event
    // carries amount and currency split by '|', and comes before the ad is reported hidden.
    EXPECT_EQ(events, (std::vector<std::string>{"LOADFAILED", "LOADINTERFAILED", "LOADEDREWARDED", "DISPLAYEDREWARDED",
                                                "REWARDAPPROVEDINFO|5|Carrots", "HIDDENREWARDED"}));
}

TEST_F(SimulatedAdsFixture, ClosingARewardedVideoEarlyIsASkip) {
    RewardBasedVideoAd& video = Admob::current().rewardBasedVideo();
    std::vector<std::string> seen;
    video.rewarded.add(this, [&](const std::string& type, double amount) {
        // The cast to int makes the amount print as 5 and not as 5.000000.
        seen.push_back("rewarded " + type + " " + std::to_string(int(amount)));
    });
    video.closed.add(this, [&] { seen.push_back("closed"); });
    video.loadAd(AdRequest::build(), "unit");
    engine::seconds(runtime, 1.05f);
    video.show();
    engine::seconds(runtime, 3);
    ads.closeShowing();
    // Closed 3 s into 10 s, the video pays nothing. No frame is stepped after closeShowing, so the
    // closed event has to be raised within that call.
    EXPECT_EQ(seen, std::vector<std::string>{"closed"});
    video.loadAd(AdRequest::build(), "unit");
    engine::seconds(runtime, 1.05f);
    video.show();
    engine::seconds(runtime, 10.05f);
    // The first entry is left from the early close. The full view then adds the reward first and
    // the close after it.
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "rewarded Carrots 5", "closed"}));
}

TEST_F(SimulatedAdsFixture, OneAdAtATimeAndTheLogSaysWhyAShowWasRefused) {
    UnityAds& unity = UnityAds::current();
    Admob& admob = Admob::current();
    unity.initialize("game", false);
    auto& rewarded = admob.rewardBasedVideo();
    rewarded.loadAd({}, "unit");
    engine::seconds(runtime, 1.1f);
    ASSERT_TRUE(unity.isReady(UnityAds::kRewardedPlacement));
    ASSERT_TRUE(rewarded.isLoaded());

    engine::LogCapture log;
    std::vector<ShowResult> results;
    unity.show(UnityAds::kRewardedPlacement, [&](ShowResult r) { results.push_back(r); });
    rewarded.show();
    EXPECT_EQ(ads.showing()->network, AdNetwork::Unity);
    EXPECT_TRUE(log.contains("[ads] Admob rewarded video is not shown: another ad is on screen"));
    EXPECT_TRUE(rewarded.isLoaded()) << "a refused show keeps the video for later";
    unity.show("nowhere", [&](ShowResult r) { results.push_back(r); });
    EXPECT_TRUE(log.contains("[ads] Unity has no placement 'nowhere'"));
    engine::frames(runtime, 1);
    // Unity's running ad has not ended yet, so the only result is the one for the unknown
    // placement. Like other refusals, it arrives with a frame.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(SimulatedAdsFixture, AdsOffNeverFill) {
    AdsTuning off = ads.tuning();
    off.enabled = false;
    ads.configure(off);
    // A scripted fill does not override the switch: with ads off, this load still fails.
    ads.scriptLoad(AdNetwork::Admob, true);
    auto inter = Admob::current().createInterstitial("unit");
    int failures = 0;
    inter->events.failedToLoad.add(this, [&](const std::string&) { ++failures; });
    inter->loadAd(AdRequest::build());
    UnityAds::current().initialize("game", false);
    engine::seconds(runtime, 3);
    EXPECT_FALSE(inter->isLoaded());
    // One load gives exactly one failure, even with 3 s to wait.
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(UnityAds::current().isReady());
}

TEST(AdsTuning, ReadsTheFileAndKeepsBuiltInsForBadValues) {
    const auto path =
        std::filesystem::temp_directory_path() / ("ads_tuning_test-" + std::to_string(getpid()) + ".json");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before load reads it. The currency "a|b" contains the character that splits the fields
    // of AppLovin's reward event, and the built-in one is kept instead.
    std::ofstream(path) << R"({"enabled": false, "networks": {"Unity": {"fill_rate": 0.25, "load_latency": 3,
        "rewarded_length": -4, "reward_currency": "a|b"}, "Admob": 7}})";
    engine::LogCapture log;
    const AdsTuning tuning = AdsTuning::load(path.string());
    EXPECT_FALSE(tuning.enabled);
    EXPECT_FLOAT_EQ(tuning[AdNetwork::Unity].fillRate, 0.25f);
    EXPECT_FLOAT_EQ(tuning[AdNetwork::Unity].loadLatency, 3);
    EXPECT_FLOAT_EQ(tuning[AdNetwork::Unity].rewardedLength, NetworkTuning{}.rewardedLength);
    EXPECT_EQ(tuning[AdNetwork::Unity].rewardCurrency, "Reward");
    EXPECT_TRUE(log.contains("Unity.rewarded_length must be a number"));
    EXPECT_TRUE(log.contains("Admob in"));
    std::ofstream(path) << "{ not json";
    // The file that set enabled to false has been overwritten, and text that does not parse leaves
    // the built-in value, true.
    EXPECT_TRUE(AdsTuning::load(path.string()).enabled);
    std::filesystem::remove(path);
}

}  // namespace
