// The real game in a window (under Xvfb in CI) with the simulated ad networks: a click on a
// rewarded-video button covers the screen with the advertisement, which pays when its countdown
// ends; a click on the advertisement's close button before that is a skip and pays nothing; the
// continue panel's video carries the run on.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/desktop_app.h"
#include "desktop/screen_capture.h"
#include "platform/ads/ad_panel.h"
#include "platform/ads/simulated_ads.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "support/promoted_game.h"

namespace {

using platform::ads::AdNetwork;
using platform::ads::SimulatedAds;

// A left click in the middle of `object`, as the window's event queue delivers it.
void click(const engine::GameObject& object, int windowHeight) {
    const engine::vec2 centre = object.getComponent<engine::RectTransform>()->screenRect().center();
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(centre.x);
        e.button.y = windowHeight - int(centre.y);
        SDL_PushEvent(&e);
    }
}

// Share of the screen's pixels close to `colour`.
float shareOf(const engine::Texture2D& screen, engine::Color colour) {
    int near = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const engine::Color c = screen.getPixel(x, y);
            near += std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) < 0.06f;
        }
    return float(near) / float(screen.width() * screen.height());
}

// One step of what the player does in the window: it runs once `ready` holds, one step a frame at most.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
};

// The real game on a test's runtime, in the menu, with short Admob videos that always fill.
struct RewardedVideoWindow : ::testing::Test {
    static constexpr int kHeight = 720;
    engine::Runtime rt;
    testing_support::PromotedGame game{rt, false};
    platform::Settings& settings = platform::Settings::current();
    SimulatedAds& ads = SimulatedAds::of(rt);
    engine::GameObject* adScreen = nullptr;

    void SetUp() override {
        settings.setInt("Tutorial", 1);
        game.boot();
        platform::ads::makeAdPanel(rt);
        platform::ads::AdsTuning tuning;
        tuning[AdNetwork::Admob].rewardedLength = 2;
        tuning[AdNetwork::Admob].loadLatency = 0.2f;
        ads.configure(tuning);
        game.toMenu();
        adScreen = rt.findAnywhere("AdvertisementCanvas/Advertisement");
        ASSERT_NE(adScreen, nullptr);
    }

    // The advertisement is drawn from the frame its panel follows the ad on.
    bool adOnScreen() const { return ads.showing() && adScreen->activeInHierarchy(); }
    std::string adText(const char* part) const {
        return adScreen->transform().find(part)->gameObject().getComponent<engine::Text>()->text;
    }

    // Plays `steps` in a window; false when no window could be opened. `next` tells how far it got.
    bool play(const std::vector<Step>& steps, size_t& next) {
        next = 0;
        desktop::DesktopOptions options;
        options.window.width = 1280;
        options.window.height = kHeight;
        options.seconds = rt.time().time + 20;  // a bound; the steps end the run long before
        options.afterStep = [&] {
            if (next < steps.size() && steps[next].ready()) steps[next++].act();
            if (next == steps.size()) rt.quit();
        };
        return desktop::runInWindow(rt, options) != desktop::kNoWindow;
    }
};

TEST_F(RewardedVideoWindow, TheAdCoversTheScreenPaysAtItsEndAndItsCloseButtonSkips) {
    settings.setInt("TotalCoins", 350);
    // Up to the not-enough-coins panel of a 500-coin unicorn, headless.
    ASSERT_TRUE(engine::pressButton(rt, "Canvas/MainMenu/Menu/UnicornsButton"));
    rt.step(0.5f);
    ASSERT_TRUE(engine::pressButton(rt, "Canvas/UnicornSelection/Carousel/Right"));
    rt.step(0.5f);
    ASSERT_TRUE(engine::pressButton(rt, "Canvas/UnicornSelection/Carousel/CoinsPurchase"));
    rt.step(0.1f);
    engine::GameObject* video = rt.find("Canvas/UnicornSelection/DontHaveCoin/WatchVideo");
    ASSERT_TRUE(video && video->activeInHierarchy());

    engine::TextureHandle duringAd;
    std::string title, caption;
    int coinsAfterReward = -1, coinsAfterSkip = -1;
    float paidAt = 0, clickedAt = 0;
    const std::vector<Step> steps = {
        {[] { return true; }, [&] { click(*video, kHeight); }},
        {[&] { return adOnScreen(); },
         [&] {
             duringAd = desktop::captureFramebuffer(rt.screen().width, rt.screen().height);
             title = adText("Network");
             caption = adText("CountdownCaption");
         }},
        {[&] { return !ads.showing() && settings.getInt("TotalCoins") != 350; },
         [&] {
             coinsAfterReward = settings.getInt("TotalCoins");
             paidAt = rt.time().time;
         }},
        // The next unicorn costs 800: its panel opens again with the video re-armed, once the
        // network has loaded the next video.
        {[&] { return rt.time().time > paidAt + 1; },
         [&] { engine::pressButton(rt, "Canvas/UnicornSelection/Carousel/Right"); }},
        {[&] { return engine::pressButton(rt, "Canvas/UnicornSelection/Carousel/CoinsPurchase"); }, [] {}},
        // A frame later the panel has been laid out where the click lands.
        {[&] { return video->activeInHierarchy(); },
         [&] {
             click(*video, kHeight);
             clickedAt = rt.time().realtimeSinceStartup;
         }},
        // The close box is clicked as a player would, not as the video click bouncing.
        {[&] { return adOnScreen() && rt.time().realtimeSinceStartup > clickedAt + 0.5f; },
         [&] { click(adScreen->transform().find("Close")->gameObject(), kHeight); }},
        {[&] { return ads.showing() == nullptr; }, [&] { coinsAfterSkip = settings.getInt("TotalCoins"); }},
    };
    size_t next = 0;
    ASSERT_TRUE(play(steps, next)) << "no display: run this test under xvfb-run";

    ASSERT_EQ(next, steps.size()) << "stopped before step " << next;
    EXPECT_EQ(title, "Admob rewarded video");
    EXPECT_EQ(caption, "Your reward in") << "the countdown does not say what it counts down to";
    ASSERT_TRUE(duringAd);
    EXPECT_GT(shareOf(*duringAd, engine::Color(0.08f, 0.05f, 0.15f, 1)), 0.8f) << "the ad covers the screen";
    EXPECT_EQ(coinsAfterReward, 550);
    EXPECT_EQ(settings.getInt("TotalCoins"), 550);
    EXPECT_EQ(coinsAfterSkip, 550) << "a skipped video pays nothing";
    EXPECT_EQ(rt.find("Canvas/UnicornSelection/Balances/Coins")->getComponent<engine::Text>()->text, "550");
}

TEST_F(RewardedVideoWindow, TheSaveMeVideoContinuesTheRun) {
    using GCV = GameConstantValues;
    settings.setInt("TotalCarrots", 0);
    settings.setInt("BestScore", 100000);
    // A run that nobody steers ends on the first hurdle; the continue panel offers the video.
    ASSERT_TRUE(engine::pressButton(rt, "Canvas/MainMenu/Menu/TapToPlay"));
    engine::GameObject* video = rt.findAnywhere("Canvas/SaveMe/WatchVideo");
    ASSERT_NE(video, nullptr);
    for (int i = 0; i < 60 * 20 && !video->activeInHierarchy(); ++i) rt.step(1.0f / 60);
    ASSERT_TRUE(video->activeInHierarchy());
    rt.step(1.0f / 60);

    std::string title;
    const std::vector<Step> steps = {
        {[] { return true; }, [&] { click(*video, kHeight); }},
        {[&] { return adOnScreen(); }, [&] { title = adText("Network"); }},
        {[&] { return !ads.showing(); }, [] {}},
        {[&] { return GCV::IsGameStarted && !GCV::IsPlayerDead; }, [] {}},
    };
    size_t next = 0;
    ASSERT_TRUE(play(steps, next)) << "no display: run this test under xvfb-run";

    ASSERT_EQ(next, steps.size()) << "stopped before step " << next;
    EXPECT_EQ(title, "Admob rewarded video");
    EXPECT_EQ(GCV::SaveMeCount, 1);
    EXPECT_EQ(settings.getInt("TotalCarrots"), 4) << "5 carrots for the video, 1 for the continue";
    EXPECT_FALSE(rt.findAnywhere("Canvas/SaveMe")->activeSelf());
}

}  // namespace
