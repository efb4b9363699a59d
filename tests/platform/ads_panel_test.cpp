/*
 * Checks that the panel drawn over the game while a simulated ad runs tells the truth about that
 * ad and fits the window. The first test drives the whole path: a tuned Unity ad loads, is shown,
 * appears on the panel with its countdown, and a press on Close comes back to the caller as a
 * result. The second runs no ad and measures only the layout, over several window shapes. Both
 * reach the panel's parts by their paths under AdvertisementCanvas, so renaming or moving an
 * object there means changing these strings too.
 */
#include <gtest/gtest.h>

#include "platform/ads/ad_panel.h"
#include "platform/ads/simulated_ads.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

using namespace platform::ads;

namespace {

TEST(AdPanel, ShowsTheAdOnScreenAndItsCloseButtonSkips) {
    engine::Runtime runtime;
    auto& ads = SimulatedAds::of(runtime);
    AdsTuning tuning;
    // By position these include a fill rate of 1, so loads succeed, a load time of 0.5 s, and 8 s
    // for a rewarded video. The waits and the countdown below are worked out from them.
    for (auto& n : tuning.networks) n = {1.0f, 0.5f, 3.0f, 8.0f, 1, "Reward"};
    ads.configure(tuning);
    AdPanel& panel = makeAdPanel(runtime);
    // Asking for the panel a second time gives back the one already made, not a second canvas.
    EXPECT_EQ(&makeAdPanel(runtime), &panel);
    engine::frames(runtime, 1);
    EXPECT_FALSE(panel.panel->activeSelf());

    auto& unity = UnityAds::current();
    unity.initialize("game", false);
    // 0.6 s is just past the 0.5 s load, so the placement is filled before the show.
    engine::seconds(runtime, 0.6f);
    std::vector<ShowResult> results;
    unity.show(UnityAds::kRewardedPlacement, [&](ShowResult r) { results.push_back(r); });
    engine::seconds(runtime, 2.5f);
    EXPECT_TRUE(panel.panel->activeSelf());
    EXPECT_EQ(panel.title->text, "Unity rewarded video");
    // 2.5 s into an 8 s video leaves 5.5 s, and the countdown rounds up to 6.
    EXPECT_EQ(panel.countdown->text, "6");
    EXPECT_EQ(panel.countdownCaption->text, "Your reward in");
    ASSERT_TRUE(engine::pressButton(runtime, "AdvertisementCanvas/Advertisement/Close"));
    engine::frames(runtime, 2);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_FALSE(panel.panel->activeSelf());
}

// The title, the countdown with its caption and the close box stay apart and on screen at every window shape, and
// the text keeps its size as the window widens.
TEST(AdPanel, ItsPartsNeverOverlapAndItsTextDoesNotGrowWithTheWidth) {
    engine::Runtime runtime;
    AdPanel& panel = makeAdPanel(runtime);
    // No ad runs in this test, so the panel is turned on and given a title by hand.
    panel.panel->setActive(true);
    panel.title->text = "Applovin rewarded video";
    auto rectOf = [&](const char* path) { return runtime.findAnywhere(path)->getComponent<engine::RectTransform>()->screenRect(); };
    auto* canvas = runtime.findAnywhere("AdvertisementCanvas")->getComponent<engine::Canvas>();
    struct Size {
        int width, height;
    };
    // From tall phones to a very wide desktop. The last two share a height of 1080, so the scale
    // limit below is 1080 / 800 = 1.35 for both, although one is 640 pixels wider.
    for (const Size size : {Size{540, 1260}, Size{540, 1170}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1080}}) {
        runtime.screen().width = size.width;
        runtime.screen().height = size.height;
        // No frame is stepped in this loop, so the layout is run by hand between changing the
        // screen size and reading the rectangles.
        canvas->layout();
        const engine::Rect title = rectOf("AdvertisementCanvas/Advertisement/Network");
        const engine::Rect countdown = rectOf("AdvertisementCanvas/Advertisement/Countdown");
        const engine::Rect caption = rectOf("AdvertisementCanvas/Advertisement/CountdownCaption");
        const engine::Rect close = rectOf("AdvertisementCanvas/Advertisement/Close");
        const engine::Rect x = rectOf("AdvertisementCanvas/Advertisement/Close/X");
        const engine::Rect screen{0, 0, float(size.width), float(size.height)};
        for (const engine::Rect& r : {title, caption, countdown, close})
            EXPECT_TRUE(screen.contains(r.min()) && screen.contains(r.max())) << size.width << "x" << size.height;
        // The comparisons are strict, so boxes that only share an edge do not overlap: one ending
        // at 10 and one starting at 10 give 10 < 10, which is false.
        auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        };
        const engine::Rect parts[] = {title, caption, countdown, close};
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = i + 1; j < 4; ++j)
                EXPECT_FALSE(overlaps(parts[i], parts[j])) << i << " and " << j << " at " << size.width << "x" << size.height;
        // The cross fills its box, no more.
        EXPECT_NEAR(x.width, close.width, 0.01f);
        EXPECT_NEAR(x.height, close.height, 0.01f);
        // Text in pixels: the reference size times the canvas scale, which follows the height here.
        EXPECT_LE(canvas->scaleFactor(), float(size.height) / 800 + 1e-4f) << size.width << "x" << size.height;
    }
}

}  // namespace
