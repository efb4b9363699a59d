#include <gtest/gtest.h>

#include "platform/ads/ad_panel.h"
#include "platform/ads/simulated_ads.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/press_button.h"

using namespace platform::ads;

namespace {

TEST(AdPanel, ShowsTheAdOnScreenAndItsCloseButtonSkips) {
    engine::Runtime runtime;
    auto& ads = SimulatedAds::of(runtime);
    AdsTuning tuning;
    for (auto& n : tuning.networks) n = {1.0f, 0.5f, 3.0f, 8.0f, 1, "Reward"};
    ads.configure(tuning);
    AdPanel& panel = makeAdPanel(runtime);
    EXPECT_EQ(&makeAdPanel(runtime), &panel);
    engine::frames(runtime, 1);
    EXPECT_FALSE(panel.panel->activeSelf());

    auto& unity = UnityAds::current();
    unity.initialize("game", false);
    engine::seconds(runtime, 0.6f);
    std::vector<ShowResult> results;
    unity.show(UnityAds::kRewardedPlacement, [&](ShowResult r) { results.push_back(r); });
    engine::seconds(runtime, 2.5f);
    EXPECT_TRUE(panel.panel->activeSelf());
    EXPECT_EQ(panel.title->text, "Unity rewarded video");
    EXPECT_EQ(panel.countdown->text, "6");
    ASSERT_TRUE(engine::pressButton(runtime, "AdvertisementCanvas/Advertisement/Close"));
    engine::frames(runtime, 2);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_FALSE(panel.panel->activeSelf());
}

}  // namespace
