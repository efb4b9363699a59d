// The follow camera over the real scenes. Home leaves it in the menu's pose, looking down the track
// from above the unicorn; the next run's start eases it behind the runner without swinging aside.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "support/real_game.h"

namespace {

using testing_support::RealGame;

TEST(RunCamera, ThePlayAfterHomeEasesTheCameraStraightBehindTheRunner) {
    RealGame game{{.stored = RealGame::returningPlayer}};
    game.toMenu();
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    game.seconds(2);
    ASSERT_TRUE(game.press("Canvas/MainGamePlay/PauseButton"));
    game.seconds(6);  // past the pause's advertisement
    ASSERT_TRUE(game.press("Canvas/PauseDialogue/Home"));
    ASSERT_TRUE(game.waitFor("Canvas/MainMenu/Menu/TapToPlay", 3));
    game.seconds(1);
    const engine::Transform& camera = game.find("Main Camera")->transform();
    // Degrees either side of straight down the track, and down from level.
    auto turned = [&] { return std::abs(std::remainder(camera.eulerAngles().y, 360.f)); };
    auto pitch = [&] { return std::remainder(camera.eulerAngles().x, 360.f); };
    ASSERT_NEAR(turned(), 0, 0.5f) << "the menu's camera angle";
    ASSERT_NEAR(pitch(), 28, 0.5f) << "the menu's camera angle";

    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    float furthest = 0, lowest = 90;
    for (int frame = 0; frame < 180; ++frame) {
        game.frames(1);
        furthest = std::max(furthest, turned());
        lowest = std::min(lowest, pitch());
    }
    EXPECT_LE(furthest, 0.5f) << "the camera swung aside on its way behind the runner";
    EXPECT_GE(lowest, 13) << "the camera tipped up past the run's angle";
    EXPECT_NEAR(pitch(), 14, 0.5f);
}

}  // namespace
