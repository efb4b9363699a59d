#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/render/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"
#include "support/real_game.h"
#include "track/train_lights_movement_manager.h"

namespace {

using testing_support::RealGame;

// The trams' lamps flash in step: each wears the one material the track's blinker fades out,
// holds dark and fades in again, over and over, on the menu and in a run.
TEST(WorldDetails, EveryTramsLampBlinksInStepWithTheOthers) {
    RealGame game({.stored = RealGame::returningPlayer});
    game.toMenu();
    auto* blinker = game.runtime().findObjectOfType<TrainLightsMovementManager>();
    ASSERT_NE(blinker, nullptr);
    ASSERT_TRUE(blinker->material);
    std::vector<engine::MeshRenderer*> renderers;
    game.runtime().findObjectsOfType(renderers, true);
    int lamps = 0;
    for (const engine::MeshRenderer* r : renderers)
        if (r->gameObject().name() == "Lamp") {
            ++lamps;
            EXPECT_EQ(r->material, blinker->material) << RealGame::pathOf(r->gameObject());
        }
    EXPECT_GE(lamps, 2);  // every tram the sets lay out

    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    float low = 1, high = 0;
    int darkSpells = 0;
    bool dark = false;
    for (int i = 0; i < 180; ++i) {
        game.frames(1);
        const float a = blinker->material->color().a;
        low = std::min(low, a);
        high = std::max(high, a);
        if (a == 0 && !dark) ++darkSpells;
        dark = a == 0;
    }
    EXPECT_EQ(low, 0.0f);
    EXPECT_GE(high, 0.99f);
    EXPECT_GE(darkSpells, 3);  // about 0.4 s a blink
}

// The sky the run's camera draws turns with game time, a degree a second, so its clouds drift
// on the menu and through a run.
TEST(WorldDetails, TheCamerasSkyTurnsWithGameTime) {
    RealGame game({.stored = RealGame::returningPlayer});
    game.toMenu();
    engine::GameObject* camera = game.find("Main Camera");
    ASSERT_NE(camera, nullptr);
    const auto* lens = camera->getComponent<engine::Camera>();
    ASSERT_TRUE(lens && lens->skybox);
    game.frames(1);
    const float onTheMenu = lens->skybox->getFloat("_Rotation");
    EXPECT_FLOAT_EQ(onTheMenu, float(game.runtime().time().time));
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    game.seconds(3);
    const float inTheRun = lens->skybox->getFloat("_Rotation");
    EXPECT_FLOAT_EQ(inTheRun, float(game.runtime().time().time));
    EXPECT_GE(inTheRun - onTheMenu, 3.0f);
}

}  // namespace
