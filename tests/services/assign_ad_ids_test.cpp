/*
 * Checks how AssignAdIds_ZOR settles its advertising values and drives the banner. Values move in
 * one direction: UpdateAdIds() mirrors the remote configuration into the settings, and the next
 * start copies the settings over the scene values. A test therefore seeds settings and service
 * addresses before start(), and looks for mirrored values in the settings rather than in the
 * fields. The banner tests work on the static view held by IntitializeAdmobAds_ZOR, which ids
 * reaches through its own show, hide, request and destroy methods.
 */
#include "services_fixture.h"

#include "platform/engine/log.h"
#include "support/loopback_http_server.h"

namespace {

using Show = AssignAdIds_ZOR::ShowBannerEnum;

TEST_F(ServicesFixture, FirstStartUsesTheSceneValues) {
    // Set before start(), because rates_us is expected to hold this prefix followed by the
    // application identifier as soon as start-up is done.
    platform::ServiceAddresses::current().storePagePrefix = "http://127.0.0.1/store?id=";
    engine::LogCapture log;
    start([](AssignAdIds_ZOR& s) {
        s.showBanner = Show::hideBanner;
        s.bannerType = AssignAdIds_ZOR::BannerType::Smart_Banner;
    });
    EXPECT_EQ(AssignAdIds_ZOR::instance, ids);
    EXPECT_EQ(AssignAdIds_ZOR::adsCounter, 0);
    EXPECT_EQ(ids->admobBanner, "banner-unit");
    EXPECT_EQ(ids->admobRewarded, "rewarded-unit");
    EXPECT_EQ(ids->showBanner, Show::hideBanner);
    EXPECT_EQ(ids->bannerType, AssignAdIds_ZOR::BannerType::Smart_Banner);
    EXPECT_EQ(AssignAdIds_ZOR::_lovinid, "lovin-key");
    EXPECT_EQ(ids->rates_us, "http://127.0.0.1/store?id=" + runtime.app().identifier);
    EXPECT_TRUE(log.contains("Unity initialised with game id 'unity-game'"));
}

TEST_F(ServicesFixture, StartUpTakesWhatTheLastStartMirrored) {
    auto& settings = platform::Settings::current();
    settings.setString("admobBanner", "mirrored-banner");
    settings.setString("LovinID", "mirrored-key");
    settings.setString("unityId", "mirrored-game");
    // A stored 0 has to count as a real choice, hideBanner, and not as a missing key.
    settings.setInt("show_banner", 0);
    engine::LogCapture log;
    start();
    EXPECT_EQ(ids->admobBanner, "mirrored-banner");
    EXPECT_EQ(ids->showBanner, Show::hideBanner);
    EXPECT_EQ(AssignAdIds_ZOR::_lovinid, "mirrored-key");
    EXPECT_EQ(ids->LovinID, "lovin-key");   // the scene value stays
    EXPECT_EQ(ids->unityId, "unity-game");  // likewise
    EXPECT_TRUE(log.contains("Unity initialised with game id 'mirrored-game'"));
}

TEST_F(ServicesFixture, MirrorRules) {
    struct Case {
        const char* name;
        int storedCounter;
        const char* remote;
        bool mirrored;
        int rewardedSequence;  // stored afterwards (-1: absent)
    };
    // Mirroring needs a remote counter strictly above the stored one: 5 against 4 mirrors, while 5
    // against 5 or 6 leaves the settings alone. An empty configuration brings no counter that
    // could beat the stored 0.
    const Case cases[] = {
        {"equal counter ignored", 5, R"({"updateCounter": 5, "rewarded_ads_sequence": 2, "menu_ads_sequence": 9})",
         false, -1},
        {"lower counter ignored", 6, R"({"updateCounter": 5, "rewarded_ads_sequence": 2})", false, -1},
        {"raised counter, key given", 4, R"({"updateCounter": 5, "rewarded_ads_sequence": 2})", true, 2},
        {"raised counter, key missing takes the scene value", 4, R"({"updateCounter": 5, "menu_ads_sequence": 9})",
         true, 7},
        {"empty configuration", 0, R"({})", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& settings = platform::Settings::current();
        // Each case begins with bare settings, so the hasKey() checks below can't be met by keys
        // left from the case before.
        settings.deleteAll();
        settings.setInt("updateCounter", c.storedCounter);
        start([](AssignAdIds_ZOR& s) {
            // This 7 must reach the settings in the fourth case, where the counter is raised but
            // the configuration leaves the key out.
            s.rewarded_ads_sequence = 7;
            s.admobInterstial = "scene-inter";
        });
        platform::RemoteConfig::of(runtime).apply(c.remote);
        ids->UpdateAdIds();
        EXPECT_EQ(settings.getInt("updateCounter"), c.mirrored ? 5 : c.storedCounter);
        EXPECT_EQ(settings.hasKey("rewarded_ads_sequence") ? settings.getInt("rewarded_ads_sequence") : -1,
                  c.rewardedSequence);
        // No case names admobInterstial in its configuration, so the key can only come from the
        // scene value, written along with the rest when a mirror takes place.
        EXPECT_EQ(settings.hasKey("admobInterstial"), c.mirrored);
        if (c.mirrored) {
            EXPECT_EQ(settings.getString("admobInterstial"), "scene-inter");
            // The default of -1 tells a stored 0 from a key that was not written.
            EXPECT_EQ(settings.getInt("Show_CB", -1), 0);
            EXPECT_EQ(ids->admobInterstial, "scene-inter");  // fields wait for the next start
        }
        // The old services object has to go before the next case calls start(), since the
        // component is reached through a static instance; the stepped frame lies between the two.
        runtime.destroy(*services);
        engine::frames(runtime, 1);
    }
}

TEST_F(ServicesFixture, MirrorsThreeSecondsAfterStartFromALoopbackServer) {
    auto& server = runtime.system<testing_support::LoopbackHttpServer>();
    server.route("/remote.json", {200, R"({"updateCounter": 3, "gameEnd_ads_sequence": 2, "Show_CB": 1,
        "admobRewarded": "remote-unit", "showAds": true, "show_banner": 0})"});
    // No call in this test asks for the fetch, so the address must be known before start() sets it
    // off.
    platform::ServiceAddresses::current().remoteConfig = server.url("/remote.json");
    start();
    auto& settings = platform::Settings::current();
    // The steps bracket the delay: at 2.9 s the configuration has arrived but nothing is mirrored,
    // and at 3.1 s the settings are written.
    engine::seconds(runtime, 2.9f);
    EXPECT_FALSE(settings.hasKey("updateCounter"));
    EXPECT_TRUE(platform::RemoteConfig::of(runtime).getBool("showAds"));  // fetched, read live
    engine::seconds(runtime, 0.2f);
    EXPECT_EQ(settings.getInt("updateCounter"), 3);
    EXPECT_EQ(settings.getInt("gameEnd_ads_sequence"), 2);
    EXPECT_EQ(settings.getString("admobRewarded"), "remote-unit");
    EXPECT_EQ(settings.getInt("show_banner", -1), 0);
    EXPECT_FALSE(settings.hasKey("showAds"));  // never mirrored
    EXPECT_TRUE(ids->CB_Promotion);
    EXPECT_EQ(ids->showBanner, Show::showBanner);  // until the next start
    EXPECT_TRUE(std::filesystem::exists(dataFolder / "remote_config.json"));
}

TEST_F(ServicesFixture, BannerSwitchedOffByTheMirror) {
    platform::Settings::current().setInt("show_banner", 0);
    start();
    engine::seconds(runtime, 5);
    EXPECT_EQ(IntitializeAdmobAds_ZOR::bannerView, nullptr);  // the routine keeps polling
    ids->RequestBanner();
    EXPECT_EQ(IntitializeAdmobAds_ZOR::bannerView, nullptr);
    // With the banner switched off, ShowBanner() and HideBanner() both destroy a view that exists.
    // The adapter's own RequestBanner() ignores the switch, which is how each round gets a fresh
    // view to destroy.
    for (bool show : {true, false}) {
        IntitializeAdmobAds_ZOR::_instance->RequestBanner();  // a view made some other way
        ASSERT_NE(IntitializeAdmobAds_ZOR::bannerView, nullptr);
        if (show)
            ids->ShowBanner();
        else
            ids->HideBanner();
        EXPECT_TRUE(IntitializeAdmobAds_ZOR::bannerView->destroyed());
    }
}

TEST_F(ServicesFixture, BannerRoutineCreatesOneViewAfterASecond) {
    start();
    // 0.9 s and then 0.2 s more place the creation of the view on either side of the one-second
    // mark.
    engine::seconds(runtime, 0.9f);
    EXPECT_EQ(IntitializeAdmobAds_ZOR::bannerView, nullptr);
    engine::seconds(runtime, 0.2f);
    auto view = IntitializeAdmobAds_ZOR::bannerView;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->visible());
    ids->HideBanner();
    EXPECT_FALSE(view->visible());
    ids->ShowBanner();
    EXPECT_TRUE(view->visible());
    engine::seconds(runtime, 3);
    EXPECT_EQ(IntitializeAdmobAds_ZOR::bannerView, view);  // the routine ended
    ids->DestoryBanner();
    EXPECT_TRUE(view->destroyed());
    ids->RequestBanner();  // the destroyed view is still the one held
    EXPECT_EQ(IntitializeAdmobAds_ZOR::bannerView, view);
    EXPECT_FALSE(view->visible());
}

TEST_F(ServicesFixture, BannerOperationsWithoutAnAdapterOnlyLog) {
    engine::LogCapture log;
    start();
    // Only the adapter component is removed and ids stays alive, so the four banner calls below
    // must cope with its absence. The log check proves that at least one of them reported it.
    runtime.destroy(*services->getComponent<IntitializeAdmobAds_ZOR>());
    engine::frames(runtime, 1);
    ids->ShowBanner();
    ids->HideBanner();
    ids->DestoryBanner();
    ids->RequestBanner();
    EXPECT_TRUE(log.contains("no Admob adapter"));
}

}  // namespace
