// The follow camera over the real scenes. Home leaves it at the menu's own angle, turned 6° to the
// left; the next run's start brings it round behind the runner through those few degrees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "support/real_game.h"

namespace {

using testing_support::RealGame;

TEST(RunCamera, ThePlayAfterHomeTurnsTheCameraTheShortWay) {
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
    // Degrees either side of straight down the track.
    auto turned = [&] { return std::abs(std::remainder(camera.eulerAngles().y, 360.f)); };
    ASSERT_NEAR(turned(), 6, 0.5f) << "the menu's camera angle";

    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    float furthest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        game.frames(1);
        furthest = std::max(furthest, turned());
    }
    EXPECT_LE(furthest, 6.5f) << "the camera swung round on its way behind the runner";
    EXPECT_LT(turned(), 0.5f);
}

}  // namespace
