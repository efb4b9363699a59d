// The daily reward's cards stay readable as they change: a collected day's card turns yellow, and
// its name and amount then turn dark on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "support/real_game.h"

namespace {

using testing_support::RealGame;

float luminance(const engine::Color& c) {
    // Undoes the sRGB curve for one channel in 0..1; the weights below add up to 1, so black gives
    // 0 and white gives 1. Alpha plays no part.
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The order of the arguments doesn't matter. Equal colours give 1, and black on white gives 1.05 /
// 0.05 = 21.
float contrast(const engine::Color& a, const engine::Color& b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(DailyRewardLook, ACollectedDaysTextsStayReadableOnItsYellowCard) {
    RealGame game({.stored = RealGame::returningPlayer});
    game.toMenu();
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/RewardButton"));
    game.seconds(1);
    // Looks the colours up afresh on each call, so the second call measures the card as the
    // collect left it.
    auto readable = [&](const char* when) {
        const std::string card = "Canvas/MainMenu/DailyReward/Day1";
        const engine::Color back = game.find(card)->getComponent<engine::Image>()->color;
        for (const char* part : {"/Name", "/Amount"})
            EXPECT_GE(contrast(game.find(card + part)->getComponent<engine::Text>()->color, back), 3.f)
                << card + part << " " << when;
    };
    readable("before the collect");
    ASSERT_TRUE(game.press("Canvas/MainMenu/DailyReward/CollectReward"));
    game.seconds(1.5);
    // Proves that the collect was stored; otherwise the second check could pass on a card that
    // never changed.
    ASSERT_EQ(game.settings().getInt("Day1"), 1);
    readable("once collected");
}

}  // namespace
