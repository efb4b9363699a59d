/*
 * Checks which network's interstitial appears for each kind of screen, and when the connectivity
 * check is made at all. Most tests send a request through the ids holder, let the simulated pings
 * answer, and read the network's name off the screen; an empty name means no ad. Others activate a
 * panel whose caller makes the request itself. The counters in the holder drive the alternation
 * and carry over between requests, so the order of requests within a test matters. The
 * parameterized test at the end covers the selection sequence with chosen networks left without
 * ads.
 */
#include "services_fixture.h"

namespace {

using platform::ads::AdNetwork;

// Every test here begins with the services started and the ads loaded, so an empty screen means
// the rules refused an ad, not that none was ready.
struct InterstitialFixture : ServicesFixture {
    void SetUp() override {
        ServicesFixture::SetUp();
        start();
        loadEverything();
    }
    // A request through the holder, answered by the connectivity check (30 ms pings).
    std::string request(Adspref screen, bool oneToOne = false) {
        ids->CallInterstitialAd(screen, oneToOne);
        engine::seconds(runtime, 0.3f);
        // Read before closeAd() takes the ad off the screen. The reload after it gives the next
        // request a full set of networks again, so its result depends on the rules and counters
        // alone.
        const std::string shown = onScreen();
        closeAd();
        loadEverything();
        return shown;
    }
    AdsCaller_ZOR& panelCaller(Adspref type, bool oneToOne = false, bool active = false) {
        auto& panel = runtime.createObject("Panel");
        // The panel stays inactive by default while the fields below are filled in; a test's later
        // setActive(true) then starts the caller with its final settings.
        panel.setActive(active);
        auto& caller = panel.addComponent<AdsCaller_ZOR>();
        caller.AdsType = type;
        caller.oneToOne = oneToOne;
        return caller;
    }
};

TEST_F(InterstitialFixture, ShowAdsOffShowsOnlyALoadedAdmobInterstitialWithoutACheck) {
    showAds(false);
    for (Adspref screen : {Adspref::GamePause, Adspref::GameEnd, Adspref::JustStatic}) {
        EXPECT_EQ(request(screen), "Admob");
    }
    EXPECT_TRUE(network.pinged().empty());
    // The counter starts at 1 and these three requests leave it there, as ads shown without a
    // check are not counted.
    EXPECT_EQ(ids->interAdsCounter, 1);
}

TEST_F(InterstitialFixture, GameEndRequestsAlternateFromUnity) {
    showAds(true);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(request(Adspref::GameEnd));
    EXPECT_EQ(shown, (std::vector<std::string>{"Unity", "Applovin", "Unity", "Applovin"}));
    // Both counters go from 1 to 5 over the four requests, one step each.
    EXPECT_EQ(ids->interAdsCounter, 5);
    EXPECT_EQ(ids->videoAdsCounter, 5);
    EXPECT_EQ(adCaller->AdsType, Adspref::GameEnd);
}

TEST_F(InterstitialFixture, JustStaticOnlyEverShowsAdmob) {
    showAds(true);
    EXPECT_EQ(request(Adspref::JustStatic), "Admob");
    platform::ads::AdsTuning tuning = ads.tuning();
    // A fill rate of 0 stops new loads but leaves the loaded ad in place, so that one has to be
    // shown and closed before Admob is really empty.
    tuning[AdNetwork::Admob].fillRate = 0;  // Admob has nothing more; the others are ready
    ads.configure(tuning);
    IntitializeAdmobAds_ZOR::_instance->ShowAdmobInterstialAd();  // uses up the loaded one
    closeAd();
    loadEverything();
    EXPECT_EQ(request(Adspref::JustStatic), "");
}

TEST_F(InterstitialFixture, NegativeCheckShowsOnlyALoadedAdmob) {
    showAds(true);
    // A queued answer of 150 in place of the usual 30 ms ping makes the check negative; the loaded
    // Admob ad still shows, and neither counter moves.
    network.queueAnswer({150, true});
    EXPECT_EQ(request(Adspref::GameEnd), "Admob");
    EXPECT_EQ(ids->interAdsCounter, 1);
    EXPECT_EQ(ids->videoAdsCounter, 1);
}

TEST_F(InterstitialFixture, NoReachabilityNoCheckNoAd) {
    showAds(true);
    network.reachability = platform::NetworkReachability::NotReachable;
    // Unlike a negative check, having no network gives up before any ping, and even the loaded
    // Admob ad stays hidden.
    EXPECT_EQ(request(Adspref::GamePause), "");
    EXPECT_TRUE(network.pinged().empty());
}

TEST_F(InterstitialFixture, OneToOneDecidesByTheCounterWhenTheCheckSucceeds) {
    showAds(true);
    platform::Settings::current().setInt("selection_ads_sequence", 2);  // the selection rule: Applovin first
    EXPECT_EQ(request(Adspref::GameEnd, true), "Applovin");  // counter 1: selection
    EXPECT_EQ(adCaller->AdsType, Adspref::Selection);
    // The GameEnd passed in is replaced by the type the counter picks. The selection request
    // before it did not advance the alternation, so the menu request still begins with Unity.
    EXPECT_EQ(request(Adspref::GameEnd, true), "Unity");  // counter 2: menu, first alternation
    EXPECT_EQ(adCaller->AdsType, Adspref::Menu);
}

TEST_F(InterstitialFixture, FirstPanelCallerIsSkippedOnlyWhenAsked) {
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        // The counter is static, so each round resets it to make its first panel the first caller
        // again.
        AssignAdIds_ZOR::adsCounter = 0;
        ids->wantToSkipFirstAd = skip;
        // Pings add up across rounds, hence the base count. With skipping, the two panels bring it
        // to +0 and then +1; without, to +1 and then +2.
        const size_t before = network.pinged().size();
        panelCaller(Adspref::Menu).gameObject().setActive(true);
        EXPECT_EQ(network.pinged().size(), before + (skip ? 0 : 1));
        engine::seconds(runtime, 0.2f);
        closeAd();
        panelCaller(Adspref::Menu).gameObject().setActive(true);
        EXPECT_EQ(network.pinged().size(), before + (skip ? 1 : 2));
        // A skipped caller is still counted, which is why the second panel is no longer the first
        // and gets its check.
        EXPECT_EQ(AssignAdIds_ZOR::adsCounter, 2);
        engine::seconds(runtime, 0.2f);
        closeAd();
        loadEverything();
    }
}

TEST_F(InterstitialFixture, SplashCallerDoesNothing) {
    auto& caller = panelCaller(Adspref::Menu);
    caller.isSplash = true;
    caller.gameObject().setActive(true);
    EXPECT_TRUE(network.pinged().empty());
    // A splash caller is not counted either, so it does not use up the skip meant for the first
    // real panel.
    EXPECT_EQ(AssignAdIds_ZOR::adsCounter, 0);
}

struct SelectionCase {
    int sequence;
    bool admob, unity, lovin;
    const char* expected;
};

// Built on the plain services fixture, because the interstitial one would start and load before
// the case's fill rates are set.
struct SelectionFixture : ServicesFixture, ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionFixture, SelectionSequenceFallbackOrder) {
    const SelectionCase c = GetParam();
    platform::ads::AdsTuning tuning = ads.tuning();
    // The bool becomes a rate of 1 or 0, so a network either fills its loads or has nothing, with
    // no chance involved.
    tuning[AdNetwork::Admob].fillRate = c.admob;
    tuning[AdNetwork::Unity].fillRate = c.unity;
    tuning[AdNetwork::Applovin].fillRate = c.lovin;
    ads.configure(tuning);
    platform::Settings::current().setInt("selection_ads_sequence", c.sequence);
    // Started only after the rates and the sequence are in place, so the first loads already
    // follow them.
    start();
    loadEverything();
    showAds(true);
    ids->CallInterstitialAd(Adspref::Selection, false);
    engine::seconds(runtime, 0.1f);
    EXPECT_EQ(onScreen(), c.expected);
}

// Sequence 3 tries Admob, Unity, Applovin; 2 tries Applovin, Admob, Unity; 1 tries Unity before
// Admob. With 0, Applovin or Unity shows when it is the only one loaded, and 7 shows nothing
// although all three are ready.
INSTANTIATE_TEST_SUITE_P(Orders, SelectionFixture,
                         ::testing::Values(SelectionCase{3, true, true, true, "Admob"},
                                           SelectionCase{3, false, true, true, "Unity"},
                                           SelectionCase{3, false, false, true, "Applovin"},
                                           SelectionCase{3, false, false, false, ""},
                                           SelectionCase{7, true, true, true, ""},
                                           SelectionCase{0, false, false, true, "Applovin"},
                                           SelectionCase{0, false, true, false, "Unity"},
                                           SelectionCase{1, true, true, true, "Unity"},
                                           SelectionCase{1, true, false, true, "Admob"},
                                           SelectionCase{2, true, true, true, "Applovin"},
                                           SelectionCase{2, true, true, false, "Admob"},
                                           SelectionCase{2, false, true, false, "Unity"}));

}  // namespace
