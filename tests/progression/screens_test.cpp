// The loading screen, the settings panel, the rate stars and the small panels.
#include "platform/config/service_addresses.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/audio/audio_source.h"
#include "progression/deactivating_message.h"
#include "progression/level_end_handling.h"
#include "progression/level_selection.h"
#include "progression/loading_controller.h"
#include "progression/rate_us_anim_controller.h"
#include "progression/settings_panel.h"
#include "progression_fixture.h"
#include "run/sound_manager.h"

namespace {

using platform::DeviceRequest;

// Shared setup for screens that load the game or ask something of the device. Device calls are
// recorded, not carried out, so tests read them back as requests.
class ScreensTest : public ProgressionTest {
protected:
    int gameplayLoads = 0;

    void SetUp() override {
        ProgressionTest::SetUp();
        // Registers a stand-alone scene under the name the loading screen asks for. Its builder
        // counts the loads and leaves a GameplayRoot object that proves the scene was really
        // built.
        runtime.scenes().add("Gameplay", [this](engine::Runtime& rt) {
            ++gameplayLoads;
            rt.createObject("GameplayRoot");
        });
    }

    // Copies the recorded requests of one kind in the order they were made. Returning copies keeps
    // a result usable after device.clear().
    std::vector<DeviceRequest> requests(DeviceRequest::Kind kind) const {
        std::vector<DeviceRequest> out;
        for (const auto& r : device.requests())
            if (r.kind == kind) out.push_back(r);
        return out;
    }

    // Builds the loading screen switched off and activates it last, so the component wakes with
    // its bar, colours and objects wired. The runner and slider start hidden because showing them
    // is part of what the consent test checks.
    LoadingController& loadingScreen() {
        engine::GameObject& root = object("Loading", nullptr, false);
        auto& loading = root.addComponent<LoadingController>();
        loading.imgProgress = image("Bar", &root);
        loading.imgProgress->setFillAmount(0);
        loading.colorStart = engine::Color::red();
        loading.colorEnd = engine::Color::green();
        loading.MyPlayer = object("Runner", &root, false);
        loading.Slideer = object("Slider", &root, false);
        root.setActive(true);
        return loading;
    }
};

// The waits add up to 12.8 s with no load, 13.0 s with one load and 18.0 s with still one, so the
// bar must fill between the first two points and must not ask again once full.
TEST_F(ScreensTest, LoadingBarRequestsGameplayOnceAfterAboutThirteenSeconds) {
    LoadingController& loading = loadingScreen();
    wait(12.8f);
    EXPECT_EQ(gameplayLoads, 0);
    EXPECT_FALSE(loading.isLoading);
    const engine::Color mid = loading.imgProgress->color;
    // The colour runs from red to green in step with the fill: at a fill of 0.25 red is 0.75 and
    // green is 0.25.
    EXPECT_NEAR(mid.r, 1 - loading.imgProgress->fillAmount(), 1e-4);
    EXPECT_NEAR(mid.g, loading.imgProgress->fillAmount(), 1e-4);
    wait(0.2f);
    EXPECT_EQ(gameplayLoads, 1);
    wait(5);
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_TRUE(runtime.find("GameplayRoot"));
}

// Waking the loading screen with Tutorial at 0 takes the stored step from 3 back to 0. With
// Tutorial at 1 the step stays 3.
TEST_F(ScreensTest, TutorialStepIsResetOnlyWhileTheTutorialIsUnfinished) {
    struct Case {
        int tutorial;
        int stepAfter;
    };
    for (const Case c : {Case{0, 0}, Case{1, 3}}) {
        SCOPED_TRACE(c.tutorial);
        store.setInt("Tutorial", c.tutorial);
        store.setInt("TutorialStep", 3);
        loadingScreen();
        EXPECT_EQ(stored("TutorialStep"), c.stepAfter);
    }
}

TEST_F(ScreensTest, ConsentShowsTheRunnerRecordsItAndOpensTheConfiguredPage) {
    LoadingController& loading = loadingScreen();
    loading.PrivcyAccepted();
    EXPECT_EQ(stored("PrivacyAccept"), 1);
    EXPECT_TRUE(loading.MyPlayer->activeSelf());
    EXPECT_TRUE(loading.Slideer->activeSelf());

    loading.SiteLink();  // no address configured: nothing opened
    EXPECT_TRUE(requests(DeviceRequest::Kind::OpenUrl).empty());
    EXPECT_TRUE(logs.contains("No address set for the privacy-policy page"));
    loading.privacyPageAddress = "http://127.0.0.1:9/privacy";
    loading.SiteLink();
    ASSERT_EQ(requests(DeviceRequest::Kind::OpenUrl).size(), 1u);
    EXPECT_EQ(requests(DeviceRequest::Kind::OpenUrl)[0].text, "http://127.0.0.1:9/privacy");

    // Hidden again by hand, because the consent above has already shown the runner and CallStart()
    // would otherwise prove nothing.
    loading.MyPlayer->setActive(false);
    loading.CallStart();
    // CallStart() works with a delay: the runner is still hidden when the call returns and appears
    // within the next 0.05 s.
    EXPECT_FALSE(loading.MyPlayer->activeSelf());
    wait(0.05f);
    EXPECT_TRUE(loading.MyPlayer->activeSelf());
}

TEST_F(ScreensTest, SoundToggleMutesStoresAndSwapsTheIcons) {
    engine::GameObject& root = object("Settings", nullptr, false);
    auto& settings = root.addComponent<SettingsPanel>();
    settings.on = object("On", &root);
    settings.off = object("Off", &root);
    root.setActive(true);
    EXPECT_TRUE(settings.on->activeSelf());
    EXPECT_FALSE(settings.off->activeSelf());

    // The listener volume is static and outlives a single test, so it is set to a known value
    // before the toggle.
    engine::AudioListener::setVolume(1);
    settings.AudioStatus();
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    // The stored value marks muting, not sound: 1 goes with volume 0, and 0 with volume 1.
    EXPECT_EQ(stored("Audio"), 1);
    EXPECT_TRUE(settings.off->activeSelf());
    EXPECT_FALSE(settings.on->activeSelf());
    // Switching the panel off and on makes it choose its icon from the store again, which shows
    // that the muted state is remembered and not just displayed.
    restart(root);
    EXPECT_TRUE(settings.off->activeSelf());

    settings.AudioStatus();
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    // The default of -1 tells a written 0 apart from a missing key, which would also read as 0
    // with the usual default.
    EXPECT_EQ(stored("Audio", -1), 0);
    EXPECT_TRUE(settings.on->activeSelf());
}

TEST_F(ScreensTest, SettingsLinksPolicyRateAndQuit) {
    engine::GameObject& root = object("Settings", nullptr, false);
    auto& settings = root.addComponent<SettingsPanel>();
    root.setActive(true);
    settings.privacyDocumentAddress = "https://127.0.0.1/policy.html";
    settings.storePageAddress = "https://127.0.0.1/store?id=";
    settings.Policy();
    settings.RateGame();
    settings.QuitGame();
    EXPECT_EQ(stored("Policy"), 1);
    const auto opened = requests(DeviceRequest::Kind::OpenUrl);
    // Stops the test here if the count is wrong, since the next lines index the list.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].text, "https://127.0.0.1/policy.html");
    // The store address is a prefix to which the app identifier is appended, so it has to end
    // where the identifier begins.
    EXPECT_EQ(opened[1].text, "https://127.0.0.1/store?id=" + runtime.app().identifier);
    EXPECT_EQ(requests(DeviceRequest::Kind::Quit).size(), 1u);

    // Without addresses of their own they take the configured ones.
    device.clear();
    settings.privacyDocumentAddress.clear();
    settings.storePageAddress.clear();
    settings.RateGame();
    EXPECT_TRUE(requests(DeviceRequest::Kind::OpenUrl).empty());
    platform::ServiceAddresses& configured = platform::ServiceAddresses::current();
    // The configured addresses are one shared object held by reference. This copy is put back
    // before the ASSERT below, which leaves the test at once on failure and would otherwise carry
    // the changed addresses into later tests.
    const platform::ServiceAddresses saved = configured;
    configured.privacyPolicy = "https://127.0.0.1/privacy";
    configured.storePagePrefix = "https://127.0.0.1/app/";
    settings.Policy();
    settings.RateGame();
    configured = saved;
    const auto fromConfig = requests(DeviceRequest::Kind::OpenUrl);
    ASSERT_EQ(fromConfig.size(), 2u);
    EXPECT_EQ(fromConfig[0].text, "https://127.0.0.1/privacy");
    EXPECT_EQ(fromConfig[1].text, "https://127.0.0.1/app/" + runtime.app().identifier);

    settings.Hide();
    EXPECT_FALSE(root.activeSelf());
}

// Counts visible stars and sparkles while the panel lights them in turn. Each star is followed by
// its sparkle, a short vibration and a one-shot sound, so by the end there are five of each.
TEST_F(ScreensTest, RateStarsLightUpOneByOne) {
    engine::GameObject& sound = object("Sound", nullptr, false);
    auto& source = sound.addComponent<engine::AudioSource>();
    // Keeps the source from starting by itself on activation, so it adds no playback of its own to
    // the recording.
    source.playOnAwake = false;
    auto& manager = sound.addComponent<SoundManager>();
    manager.SoundEffects = source;
    manager.BgMusic = source;
    // One clip for each star. The clips are in place before the object is activated.
    for (int i = 0; i < 5; ++i) manager.starClips.push_back(engine::AudioClip::create("star" + std::to_string(i), 1));
    sound.setActive(true);
    auto& recorder = *runtime.system<engine::AudioSystem>().recorder();
    // Drops what was recorded during setup, so the count at the end covers the stars' sounds
    // alone.
    recorder.clear();

    engine::GameObject& panel = object("RateUs", nullptr, false);
    auto& rate = panel.addComponent<RateUsAnimController>();
    rate.RealStars = object("Stars", &panel);
    rate.StarParticles = object("Sparkles", &panel);
    for (int i = 0; i < 5; ++i) {
        // Stars and sparkles are created switched on, so the counts of 1 and 0 after the first
        // frame also show that the panel hides them when it wakes.
        object("Star" + std::to_string(i), rate.RealStars.get());
        object("Sparkle" + std::to_string(i), rate.StarParticles.get());
    }
    panel.setActive(true);
    const auto shownStars = [&] {
        int n = 0;
        // Counts each child's own switch, not its visibility in the hierarchy, so the sparkle
        // count still means something after the panel itself is switched off.
        for (auto* c : rate.RealStars->transform().children()) n += c->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    const auto shownSparkles = [&] {
        int n = 0;
        for (auto* c : rate.StarParticles->transform().children()) n += c->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    frame();
    EXPECT_EQ(shownStars(), 1);
    EXPECT_EQ(shownSparkles(), 0);
    // 0.34 s in all since activation: the first star has its sparkle and its vibration, and no
    // second vibration has come yet.
    wait(0.32f);
    EXPECT_EQ(shownSparkles(), 1);
    EXPECT_EQ(requests(DeviceRequest::Kind::Vibrate).size(), 1u);
    // Four more stars at about 0.35 s each take 1.4 s. The extra 0.2 s absorbs the rounding up to
    // whole frames.
    wait(0.35f * 4 + 0.2f);  // each wait ends on a frame boundary
    EXPECT_EQ(shownStars(), 5);
    EXPECT_EQ(shownSparkles(), 5);
    const auto vibrations = requests(DeviceRequest::Kind::Vibrate);
    ASSERT_EQ(vibrations.size(), 5u);
    EXPECT_EQ(vibrations[4].milliseconds, 30);
    EXPECT_EQ(recorder.requestsOf(engine::AudioRequestKind::OneShot).size(), 5u);

    panel.setActive(false);
    EXPECT_EQ(shownSparkles(), 0);
}

TEST_F(ScreensTest, SmallPanels) {
    GameConstantValues::CurrentCoinsCount = 42;
    // The score is shown without its fraction and is not rounded, so 99.9 gives 99.
    GameConstantValues::CurrentScore = 99.9f;
    engine::GameObject& level = object("Level", nullptr, false);
    auto& selection = level.addComponent<LevelSelection>();
    selection.CoinsText = label("Coins", &level);
    selection.ScoreText = label("Score", &level);
    level.setActive(true);
    EXPECT_EQ(selection.CoinsText->text, "42");
    EXPECT_EQ(selection.ScoreText->text, "99");

    engine::GameObject& end = object("End");
    auto& handling = end.addComponent<LevelEndHandling>();
    handling.MainGameData = object("MainGameData", nullptr, false);
    handling.LevelFinishSetup(false);
    EXPECT_TRUE(end.activeSelf());
    EXPECT_FALSE(handling.MainGameData->activeSelf());
    end.setActive(false);  // going away brings the main view back
    EXPECT_TRUE(handling.MainGameData->activeSelf());
    end.setActive(true);
    // Coming back leaves the main view as it was, so it is hidden again to let ShowMenu() prove
    // that it restores the view and closes the end panel.
    handling.MainGameData->setActive(false);
    handling.ShowMenu();
    EXPECT_TRUE(handling.MainGameData->activeSelf());
    EXPECT_FALSE(end.activeSelf());

    engine::GameObject& box = object("Message");
    box.addComponent<DeactivatingMessage>().DeactiveBox();
    EXPECT_FALSE(box.activeSelf());
}

}  // namespace
