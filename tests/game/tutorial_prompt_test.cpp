#include <gtest/gtest.h>

#include <string>

#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "support/real_game.h"

namespace {

using testing_support::RealGame;

// A new player's first announced move names its key where there are keys, and only the swipe on a
// touch-only device (a phone's browser), where no key could be pressed.
TEST(TutorialPrompt, NamesTheKeyOnlyWhereThereAreKeys) {
    const struct {
        bool keyboard;
        const char* message;
    } cases[] = {{true, "Jump: swipe up (or press Up / Space)"}, {false, "Jump: swipe up"}};
    for (const auto& c : cases) {
        RealGame game({.stored = [](platform::Settings& s) {
                           s.setInt("Policy", 1);
                           s.setInt("PrivacyAccept", 1);
                       },
                       .beforeBoot = [&c](engine::Runtime& rt) { rt.app().hasKeyboard = c.keyboard; }});
        game.toMenu();
        ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
        const std::string move = "Canvas/MainGamePlay/TutorialPrompt/Move";
        ASSERT_TRUE(game.waitFor(move, 10)) << "no move was announced";
        EXPECT_EQ(game.text(move + "/Message"), c.message) << (c.keyboard ? "with keys" : "touch only");
    }
}

}  // namespace
