#pragma once
// A live run of the real game on a track that stands still, so that only the test's input moves
// the runner: a returning player's run from the menu, a seed whose first rows leave the moves room.

#include <gtest/gtest.h>

#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/press_button.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "run/main_character_controller.h"
#include "support/promoted_game.h"

namespace testing_support {

class StillRun : public ::testing::Test {
protected:
    void SetUp() override {
        rt.random().setSeed(1);
        platform::Settings::current().setInt("Tutorial", 1);
        game.boot();
        game.toMenu();
        ASSERT_TRUE(engine::pressButton(rt, "Canvas/MainMenu/Menu/TapToPlay"));
        engine::seconds(rt, 0.7f, 1.0f / 60);
        ASSERT_TRUE(GameConstantValues::IsGameStarted);
        GameConstantValues::GameSpeed = 0;
        engine::GameObject* unicorn = rt.find("Unicorn");
        ASSERT_NE(unicorn, nullptr);
        runner = unicorn->getComponent<MainCharacterController>();
        ASSERT_NE(runner, nullptr);
    }

    engine::Runtime rt;
    PromotedGame game{rt, false};
    MainCharacterController* runner = nullptr;
};

}  // namespace testing_support
