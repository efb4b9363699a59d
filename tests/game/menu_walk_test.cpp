#include <gtest/gtest.h>

#include "support/menu_walk.h"

namespace {

using testing_support::MenuWalk;
using testing_support::RealGame;

void walk(std::function<void(platform::Settings&)> stored, size_t pressesAtLeast = 11) {
    MenuWalk walk({.game = {.stored = std::move(stored)}});
    walk.run();
    EXPECT_TRUE(walk.faults().empty()) << walk.report();
    EXPECT_GE(walk.pressesMade(), pressesAtLeast) << walk.report();
}

// A new player (consent not given, tutorial ahead), a returning one with nothing to spend, and
// one who can buy and continue everything see different screens.
// A crash on the tutorial track rewinds it, so a new player's first run never ends by itself: the
// walk reaches the consent, the menu, the run and its pause.
TEST(MenuWalk, NewPlayer) { walk(nullptr, 6); }
TEST(MenuWalk, ReturningPlayer) { walk(RealGame::returningPlayer); }
TEST(MenuWalk, PlayerWhoCanBuyEverything) { walk(RealGame::richPlayer); }

}  // namespace
