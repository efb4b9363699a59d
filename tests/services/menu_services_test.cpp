/*
 * Exercises the loading screen, the main menu, the privacy panel, screenshot sharing and the
 * looping vibration. What these components ask of the device, such as opening a page, sharing,
 * capturing or quitting, ends up in device.requests(), and the tests read the outcome there.
 * Choices that must outlast a restart are kept in the settings under keys such as "privacy" and
 * "rateus", so a test plays a restart by building the component again over the same settings. The
 * fixtures wire up the panels and then step a frame, so that the components start with their
 * references in place.
 */
#include "services_fixture.h"

#include <fstream>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "services/general_script.h"
#include "services/loading_handeler_zor.h"
#include "services/main_menu_buttons_zor.h"
#include "services/privacy_panel_zor.h"
#include "services/share_screen_script_zor.h"
#include "services/vibration_looping.h"

namespace {

using Kind = platform::DeviceRequest::Kind;

// The pointers are filled when the "Loading" scene is built and refer to objects of that scene.
// Once "Gameplay" is active they must not be used, which is why the tests then look only at the
// scene manager and at ids.
struct LoadingFixture : ServicesFixture {
    LoadingHandeler_ZOR* loader = nullptr;
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    engine::Image* bar = nullptr;
    engine::GameObject* loading = nullptr;
    engine::GameObject* tap = nullptr;

    void SetUp() override {
        ServicesFixture::SetUp();
        // The services start before the loading scene exists, so the tests can check that their
        // holder survives the scene changes.
        start();
        runtime.scenes().add("Loading", [this](engine::Runtime& rt) {
            auto& screen = rt.createObject("LoadingScreen");
            button = &screen.addComponent<engine::Button>();
            loader = &screen.addComponent<LoadingHandeler_ZOR>();
            bar = &rt.createObject("Bar", &screen.transform()).addComponent<engine::Image>();
            label = &rt.createObject("Percent", &screen.transform()).addComponent<engine::Text>();
            loading = &rt.createObject("Loading", &screen.transform());
            tap = &rt.createObject("TapToContinue", &screen.transform());
            // Hidden from the outset, so that finding it active later shows the loader did it.
            tap->setActive(false);
            loader->slider = bar;
            loader->sliderText = label;
            loader->loadingGameObject = loading;
            loader->TapToContinueGameObject = tap;
        });
        // An almost empty target scene is enough, because the tests only check which scene is
        // active.
        runtime.scenes().add("Gameplay", [](engine::Runtime& rt) { rt.createObject("Gameplay"); });
        runtime.scenes().loadScene("Loading");
        engine::frames(runtime, 1);
    }
};

TEST_F(LoadingFixture, ContinueFiveSecondsAfterNinetyPercentThenOnByItself) {
    EXPECT_FALSE(button->enabled());
    int framesToFull = 0;
    // The cap of 100 frames turns a load that gets stuck into a failed assertion instead of an
    // endless loop.
    while (loader->loadProgress() < 1 && framesToFull < 100) {
        engine::frames(runtime, 1);
        ++framesToFull;
    }
    ASSERT_LT(framesToFull, 100);
    EXPECT_EQ(label->text, "100%");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
    // Counted from full progress, the steps reach 4.9 s with the button still off and 5.1 s with
    // it on. They then reach 19.8 s, still in "Loading", and 20.2 s, in "Gameplay". The scene thus
    // moves on by itself about 15 s after the button is enabled.
    engine::seconds(runtime, 4.9f);
    EXPECT_FALSE(button->enabled());
    EXPECT_TRUE(loading->activeSelf());
    engine::seconds(runtime, 0.2f);
    EXPECT_TRUE(button->enabled());
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(tap->activeSelf());
    engine::seconds(runtime, 14.7f);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "Loading");
    engine::seconds(runtime, 0.4f);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "Gameplay");
    EXPECT_EQ(AssignAdIds_ZOR::instance, ids);  // the holder lives across the load
    EXPECT_GE(runtime.scenes().assetReleases(), 1);
}

TEST_F(LoadingFixture, TapContinuesAtOnce) {
    // Covers both the load and the five-second wait, since the button must be enabled before a tap
    // counts.
    engine::seconds(runtime, 5.5f);
    ASSERT_TRUE(button->enabled());
    loader->LoadNextScene();
    // Three frames are far less than the automatic wait of about 15 s, so the change of scene must
    // come from the tap.
    engine::frames(runtime, 3);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "Gameplay");
}

struct MenuFixture : ServicesFixture {
    engine::GameObject *exitPanel = nullptr, *ratePanel = nullptr, *consent = nullptr;

    // Builds a menu with a new set of panels and points the fixture at them, so after a second
    // call exitPanel, ratePanel and consent no longer refer to the first menu's panels. The
    // references are assigned before the frame is stepped, because start-up already decides
    // whether to open the consent panel.
    MainMenuButtons_ZOR& menu() {
        auto& object = runtime.createObject("Menu");
        auto& buttons = object.addComponent<MainMenuButtons_ZOR>();
        exitPanel = &runtime.createObject("Exit");
        ratePanel = &runtime.createObject("Rate");
        consent = &runtime.createObject("GDPR");
        // All panels begin hidden, so one that is active later was opened by the menu.
        for (auto* panel : {exitPanel, ratePanel, consent}) panel->setActive(false);
        buttons.ExistPanel = exitPanel;
        buttons.RateUs = ratePanel;
        buttons.GDPRPanel = consent;
        engine::frames(runtime, 1);
        return buttons;
    }
    void back() {
        runtime.input().pressBack();
        engine::frames(runtime, 1);
    }
};

TEST_F(MenuFixture, ConsentPanelAndTheBackKey) {
    start();
    auto& buttons = menu();
    EXPECT_TRUE(consent->activeSelf());
    EXPECT_TRUE(buttons.ispanel);
    back();  // only resets the flag
    EXPECT_FALSE(buttons.ispanel);
    EXPECT_TRUE(consent->activeSelf());
    EXPECT_FALSE(ratePanel->activeSelf());
    back();  // the rating panel over it
    EXPECT_TRUE(ratePanel->activeSelf());
    EXPECT_FALSE(exitPanel->activeSelf());
    back();
    EXPECT_FALSE(ratePanel->activeSelf());
    buttons.CloseGDPRPanel();
    EXPECT_FALSE(consent->activeSelf());
    EXPECT_EQ(platform::Settings::current().getInt("privacy"), 1);

    // The settings outlive the menu object. The "privacy" value stored by CloseGDPRPanel() is what
    // keeps the new menu's consent panel closed and its ispanel flag false.
    runtime.destroy(buttons.gameObject());
    auto& again = menu();  // after a restart
    EXPECT_FALSE(consent->activeSelf());
    EXPECT_FALSE(again.ispanel);
    // With "rateus" set, the back key goes to the exit panel instead of the rating panel.
    platform::Settings::current().setInt("rateus", 1);
    back();
    EXPECT_TRUE(exitPanel->activeSelf());
    again.ExitApplication();
    EXPECT_EQ(device.requests().back().kind, Kind::Quit);
}

TEST_F(MenuFixture, LinksOpenTheConfiguredPagesOnly) {
    platform::ServiceAddresses::current().moreGames = "http://127.0.0.1/more";
    platform::ServiceAddresses::current().storePagePrefix = "http://127.0.0.1/store?id=";
    start([](AssignAdIds_ZOR& s) { s.privacypolicy = "javascript:alert(1)"; });
    // Marks consent as given, so the consent panel stays closed and plays no part in this test.
    platform::Settings::current().setInt("privacy", 1);
    auto& buttons = menu();
    // Drops whatever start-up requested, so that the list holds only what the three links cause.
    device.clear();
    buttons.MoreGames();
    buttons.RateUsLink();
    buttons.PrivacyPolicyLink();  // not a web address: refused by the device
    // Comparing the whole ordered list also proves that the refused link left no request to open a
    // page.
    std::vector<std::string> opened;
    for (auto& r : device.requests())
        if (r.kind == Kind::OpenUrl) opened.push_back(r.text);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1/more",
                                                "http://127.0.0.1/store?id=" + runtime.app().identifier}));
}

TEST_F(ServicesFixture, PrivacyPanelHidesOnceAccepted) {
    start([](AssignAdIds_ZOR& s) { s.privacypolicy = "https://127.0.0.1/privacy"; });
    auto& panel = runtime.createObject("Privacy").addComponent<PrivacyPanel_ZOR>();
    engine::frames(runtime, 1);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    panel.VisitWebsite();
    EXPECT_EQ(device.requests().back().text, "https://127.0.0.1/privacy");
    panel.AcceptOurPrivacyPolicy();
    // A second panel stands for the next start: it finds the stored acceptance and hides its own
    // object.
    auto& next = runtime.createObject("Privacy2").addComponent<PrivacyPanel_ZOR>();
    engine::frames(runtime, 1);
    EXPECT_FALSE(next.gameObject().activeSelf());
}

TEST_F(ServicesFixture, ScreenshotsOfOneSecondShareAName) {
    start([](AssignAdIds_ZOR& s) { s.textToShare = "Beat my score!"; });
    clock.set(platform::DateTime::fromCivil(2024, 5, 9, 8, 5, 7, platform::DateTimeKind::Local));
    // The parts are joined without leading zeros: 2024, 5 and 9 give "202459", and 8:05:07 gives
    // "857".
    EXPECT_EQ(GeneralScript::FileNameByDate(clock.localNow()), "202459_857");
    auto& general = runtime.createObject("General").addComponent<GeneralScript>();
    auto& share = runtime.createObject("ShareButton").addComponent<ShareScreenScript_ZOR>();
    engine::frames(runtime, 1);
    share.ShareScreenShot();
    engine::frames(runtime, 3);
    const std::string first = general.imageFinalPath;
    // "TempImages" is the beginning of the file name and not a folder; the date text follows it
    // directly.
    EXPECT_EQ(first, (dataFolder / "Tollbrook" / "TempImages202459_857.png").string());
    EXPECT_TRUE(std::filesystem::exists(first));
    share.ShareScreenShot();  // 0.06 s later, the same second
    engine::frames(runtime, 3);
    EXPECT_EQ(general.imageFinalPath, first);
    int captures = 0, shares = 0;
    for (auto& r : device.requests()) {
        captures += r.kind == Kind::CaptureScreen;
        if (r.kind == Kind::Share) {
            ++shares;
            EXPECT_EQ(r.text, "Beat my score!");
            EXPECT_EQ(r.path, first);
        }
    }
    // Sharing a name saves no work: each press captures and shares again, and the second picture
    // goes to the same path as the first.
    EXPECT_EQ(captures, 2);
    EXPECT_EQ(shares, 2);
}

TEST_F(ServicesFixture, ScreenshotHidesAndShowsObjectsForThePicture) {
    start();
    auto& general = runtime.createObject("General").addComponent<GeneralScript>();
    auto& hud = runtime.createObject("Hud");
    auto& watermark = runtime.createObject("Watermark");
    watermark.setActive(false);
    engine::frames(runtime, 1);
    bool hiddenDuringCapture = false;
    general.TakeScreenShot(&hud, &watermark);
    // The objects are swapped inside the call itself, before a frame has passed. Their earlier
    // states come back during the three frames stepped below.
    EXPECT_FALSE(hud.activeSelf());
    EXPECT_TRUE(watermark.activeSelf());
    hiddenDuringCapture = !hud.activeSelf();
    engine::frames(runtime, 3);
    EXPECT_TRUE(hiddenDuringCapture);
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_FALSE(watermark.activeSelf());
}

TEST_F(ServicesFixture, LoopingVibration) {
    auto& vibration = runtime.createObject("Buzz").addComponent<VIbrationLooping>();
    vibration.Loopibration();
    ASSERT_EQ(device.requests().back().kind, Kind::VibratePattern);
    EXPECT_EQ(device.requests().back().pattern, (std::vector<int64_t>{20, 20, 20, 20}));
    EXPECT_EQ(device.requests().back().repeat, 1);
    // The pattern repeats, so the device goes on vibrating until stopVib() is called.
    EXPECT_TRUE(device.vibrating());
    vibration.stopVib();
    EXPECT_FALSE(device.vibrating());
}

}  // namespace
