/*
 * Boots the game on a scratch data folder, lets it reach the gameplay scene, then samples the
 * curved-world controller once a frame for 60 simulated seconds. The samples are reduced to
 * extremes as they arrive, and the host is stopped and its folder removed before those extremes
 * are judged.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "game_host.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/runtime.h"
#include "scenes/game_scenes.h"

namespace {

// The bend of the gameplay scene, watched for a minute: how far the track 100 units ahead is
// drawn off its straight line, sideways and downward.
TEST(WorldBend, WandersVisiblyAndGently) {
    const auto folder = std::filesystem::temp_directory_path() / ("unicorn-bend-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    GameHost host({folder.string(), 60, 7}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
    ASSERT_TRUE(host.start());
    host.seconds(14);  // the loading screen, then the gameplay scene
    auto* curved = host.runtime().findObjectOfType<engine::CurvedWorldController>();
    ASSERT_NE(curved, nullptr);

    constexpr float kAhead = 100;
    // The offset grows with the square of the distance, so at 100 units a bend counts 10000 times,
    // scaled by kBendScale.
    auto offset = [](float bend) { return bend * kAhead * kAhead * engine::kBendScale; };
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f, steepest = 0;
    // Seeded from the bend before the loop, so the first frame's step is a real difference and not
    // a jump from zero.
    float lastX = offset(curved->XBend);
    double sinceLow = -1, sinceHigh = -1, quickestSwing = 1e9;
    const double frame = 1.0 / host.fps();
    for (double t = 0; t < 60; t += frame) {
        host.frame();
        const float x = offset(curved->XBend), y = offset(curved->YBend);
        lowX = std::min(lowX, x), highX = std::max(highX, x);
        lowY = std::min(lowY, y), highY = std::max(highY, y);
        steepest = std::max(steepest, std::abs(x - lastX));
        lastX = x;
        // From one side of the wander to the other.
        if (x < -5) {
            // A swing is timed from the last frame on one side to the first on the other: last
            // above 5 at t = 10 and first below -5 at t = 16 gives 6. Clearing the opposite mark
            // below keeps later frames on the same side from being timed too.
            if (sinceHigh >= 0) quickestSwing = std::min(quickestSwing, t - sinceHigh);
            sinceLow = t, sinceHigh = -1;
        } else if (x > 5) {
            if (sinceLow >= 0) quickestSwing = std::min(quickestSwing, t - sinceLow);
            sinceHigh = t, sinceLow = -1;
        }
    }
    host.stop();
    std::filesystem::remove_all(folder);

    EXPECT_GE(highX - lowX, 10) << "the sideways bend is too small to see";
    EXPECT_LE(std::max(-lowX, highX), 10) << "the sideways bend hides the track";
    EXPECT_GE(lowY, 0) << "the track ahead bends up";
    EXPECT_GE(highY, 4) << "the downward bend is too small to see";
    EXPECT_LE(highY, 8) << "the downward bend hides the track";
    EXPECT_LE(steepest, 0.1f) << "the track ahead jumps sideways from one frame to the next";
    EXPECT_GE(quickestSwing, 4) << "the bend swings from side to side too fast";
}

}  // namespace
