// The unicorn icon reads as a unicorn at a glance, down to the progress bar's small size: a
// golden horn at the head's end, up and to the front, and a pink mane and tail.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scenes/game_scenes.h"
#include "scenes/icon_drawing.h"

namespace {

struct Rgb {
    int r, g, b;
};

TEST(UnicornIcon, ShowsItsHornManeAndTailAtASmallSize) {
    std::vector<uint8_t> pixels(size_t(kIconCell) * kIconCell * 4, 0);
    ASSERT_TRUE(drawIcon(defaultAssetsFolder() + "/icons/unicorn.svg", pixels, kIconCell, 0, 0));
    // Seen at 32 px: each pixel the mean of a 4x4 block, over the menu's purple.
    constexpr int kSmall = 32, kBlock = kIconCell / kSmall;
    int hornUpFront = 0, pink = 0;
    for (int y = 0; y < kSmall; ++y)
        for (int x = 0; x < kSmall; ++x) {
            const Rgb back{106, 90, 154};
            float sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kBlock; ++dy)
                for (int dx = 0; dx < kBlock; ++dx) {
                    const uint8_t* p = &pixels[(size_t((y * kBlock + dy) * kIconCell + x * kBlock + dx)) * 4];
                    const float a = float(p[3]) / 255;
                    sum[0] += float(p[0]) * a + float(back.r) * (1 - a);
                    sum[1] += float(p[1]) * a + float(back.g) * (1 - a);
                    sum[2] += float(p[2]) * a + float(back.b) * (1 - a);
                }
            const Rgb c{int(sum[0] / 16), int(sum[1] / 16), int(sum[2] / 16)};
            const bool gold = c.r > 190 && c.g > 140 && c.b < 120;
            if (gold && x >= kSmall * 2 / 3 && y < kSmall / 3) ++hornUpFront;
            pink += c.r > 190 && c.g < 170 && c.b > 140;
        }
    EXPECT_GE(hornUpFront, 3) << "the horn is lost at 32 px";
    EXPECT_GE(pink, 10) << "the mane and tail are lost at 32 px";
}

}  // namespace
