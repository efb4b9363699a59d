// A texture's mipmaps made on the CPU: each level halves the sides of the one above down to 1×1
// and averages its 2×2 blocks, odd sides and 1-texel sides included.

#include <gtest/gtest.h>

#include <vector>

#include "desktop/mipmaps.h"

namespace {

TEST(Mipmaps, HalveEachSideDownToOneTexel) {
    const std::vector<uint8_t> image(size_t(512) * 768 * 4, 100);
    const auto levels = desktop::mipmapsBelow(image.data(), 512, 768, 4);
    ASSERT_EQ(levels.size(), 9u);  // 256x384 ... 1x3, 1x1
    EXPECT_EQ(levels[0].width, 256);
    EXPECT_EQ(levels[0].height, 384);
    EXPECT_EQ(levels[8].width, 1);
    EXPECT_EQ(levels[8].height, 1);
    for (const auto& level : levels) {
        ASSERT_EQ(level.pixels.size(), size_t(level.width) * size_t(level.height) * 4);
        for (uint8_t v : level.pixels) ASSERT_EQ(v, 100) << level.width << "x" << level.height;
    }
    EXPECT_TRUE(desktop::mipmapsBelow(image.data(), 1, 1, 4).empty());
}

TEST(Mipmaps, AverageTheBlocksAboveOddAndThinSidesIncluded) {
    struct Case {
        int width, height;
        std::vector<uint8_t> texels;  // one channel
        std::vector<uint8_t> below;   // the next level
    } cases[] = {
        // Two 2x2 blocks side by side.
        {4, 2, {0, 10, 200, 200, 20, 30, 100, 100}, {15, 150}},
        // An odd side leaves its last column out.
        {3, 2, {0, 40, 255, 80, 120, 255}, {60}},
        // A side of one texel takes it twice.
        {1, 4, {10, 30, 50, 51}, {20, 51}},
        {4, 1, {0, 3, 9, 9}, {2, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto levels = desktop::mipmapsBelow(c.texels.data(), c.width, c.height, 1);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels[0].pixels, c.below);
    }
    // Channels are averaged apart.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0};
    const auto levels = desktop::mipmapsBelow(rgb.data(), 2, 2, 3);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].pixels, (std::vector<uint8_t>{128, 128, 0}));
}

}  // namespace
