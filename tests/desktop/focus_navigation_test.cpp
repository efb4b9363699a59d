// The menus work from the keys alone: over the real scenes, Tab and the arrows move a focus over
// the buttons a click could reach (never one hidden behind an open panel), and pressing the focus
// does what a click does.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop/focus_navigator.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/press_button.h"
#include "platform/settings/settings.h"
#include "progression/achievement_manager.h"
#include "run/game_constant_values.h"
#include "scenes/game_scenes.h"

namespace {

class FocusNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstantValues::ResetToInitialValues();
        AchievementManager::instance.reset();
        platform::Settings::current().deleteAll();
        for (const char* key : {"Policy", "PrivacyAccept", "Tutorial"}) platform::Settings::current().setInt(key, 1);
        rt.screen().width = 1280;
        rt.screen().height = 720;
        bootGame(rt, defaultAssetsFolder());
        rt.scenes().loadScene("Gameplay");
        step();
    }
    void TearDown() override {
        platform::Settings::current().deleteAll();
        GameConstantValues::ResetToInitialValues();
    }
    void step() {
        engine::frames(rt, 30, 1.f / 60);
        if (auto* canvas = rt.findAnywhere("Canvas")) canvas->getComponent<engine::Canvas>()->layout();
    }
    std::string focusedName() {
        const engine::Button* b = focus.focused();
        return b ? b->gameObject().name() : "";
    }

    engine::Runtime rt;
    desktop::FocusNavigator focus{rt};
};

TEST_F(FocusNavigation, TabVisitsEveryMenuButtonAndEnterPressesTheFocusedOne) {
    std::set<std::string> visited;
    for (int i = 0; i < 12; ++i) {
        focus.next(false);
        visited.insert(focusedName());
    }
    for (const char* name : {"TapToPlay", "ShopButton", "UnicornsButton", "RewardButton", "AchievementsButton", "SettingsButton"})
        EXPECT_TRUE(visited.count(name)) << name << " is never focused";

    // Down from Shop reaches Unicorns, the next side button, not one across the screen.
    while (focusedName() != "ShopButton") focus.next(false);
    focus.move({0, -1});
    EXPECT_EQ(focusedName(), "UnicornsButton");
    focus.move({0, 1});
    EXPECT_EQ(focusedName(), "ShopButton");

    ASSERT_TRUE(focus.press());
    step();
    EXPECT_TRUE(rt.findAnywhere("Canvas/MainMenu/Shop")->activeInHierarchy());
    // The menu's buttons are gone with it: the focus moves over the shop's own.
    EXPECT_EQ(focus.focused(), nullptr);
    for (int i = 0; i < 8; ++i) {
        focus.next(i % 2 == 1);
        const engine::Button* b = focus.focused();
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->gameObject().transform().parent()->gameObject().name(), "Menu") << b->gameObject().name();
    }
}

TEST_F(FocusNavigation, AnOpenPopUpKeepsTheFocusOnItsOwnButtons) {
    focus.next(false);
    ASSERT_TRUE(engine::pressButton(rt, "Canvas/MainMenu/Menu/SettingsButton"));
    step();
    ASSERT_TRUE(rt.findAnywhere("Canvas/MainMenu/Settings")->activeInHierarchy());
    std::set<std::string> visited;
    for (int i = 0; i < 10; ++i) {
        focus.next(false);
        visited.insert(focusedName());
    }
    EXPECT_EQ(visited, (std::set<std::string>{"SoundOn", "Buzz", "Stop", "Rate", "Policy", "Quit", "Close"}));
}

}  // namespace
