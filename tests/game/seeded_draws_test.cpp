#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "progression/stored_keys.h"
#include "support/real_game.h"
#include "track/hurdle_manager.h"

namespace {

using testing_support::RealGame;

struct Drawn {
    std::string goals;                // the three goals on offer
    std::vector<std::string> layout;  // each hurdle row's variant shown, by path
};

// The goals a seed offers and the track it lays out, on the menu and a few patches into a run,
// with `extraDraws` numbers taken from the game's random source before it boots, as a new sound or
// animation would take them.
Drawn drawnWith(int extraDraws) {
    RealGame game({.seed = 1,
                   .stored = RealGame::returningPlayer,
                   .beforeBoot = [extraDraws](engine::Runtime& rt) {
                       for (int i = 0; i < extraDraws; ++i) rt.random().next();
                   }});
    game.toMenu();
    EXPECT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    game.seconds(12);
    Drawn d;
    d.goals = game.settings().getString(StoredKeys::Indexes);
    std::vector<HurdleManager*> rows;
    game.runtime().findObjectsOfType(rows, true);
    for (const HurdleManager* row : rows)
        for (const engine::Transform* variant : row->transform().children())
            if (variant->gameObject().activeSelf()) d.layout.push_back(RealGame::pathOf(variant->gameObject()));
    return d;
}

// Something new drawing random numbers (a sound's variant, an animation) does not change which
// goals a seed offers or how its track is laid out: each has a stream of its own.
TEST(SeededDraws, OtherDrawsMoveNeitherTheGoalsNorTheTrack) {
    const Drawn plain = drawnWith(0), shifted = drawnWith(3);
    EXPECT_FALSE(plain.goals.empty());
    EXPECT_EQ(plain.goals, shifted.goals);
    EXPECT_GT(plain.layout.size(), 10u);
    EXPECT_EQ(plain.layout, shifted.layout);
}

}  // namespace
