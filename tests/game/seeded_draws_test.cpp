#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/runtime.h"
#include "progression/stored_keys.h"
#include "support/real_game.h"
#include "track/hurdle_manager.h"
#include "track/track_random.h"

namespace {

using testing_support::RealGame;

struct Drawn {
    std::string goals;                // the three goals on offer
    std::vector<std::string> layout;  // each hurdle row's variant shown, by path
    std::vector<float> bend;          // the world's bend and bias after the run's first seconds
};

// Takes `count` numbers from the game's shared source, as a new sound, animation or click would,
// and from the collapsing roads' stream, as a runner stepping on more of them would.
void drawElsewhere(engine::Runtime& rt, int count) {
    for (int i = 0; i < count; ++i) {
        rt.random().next();
        roadDropRandom(rt).next();
    }
}

// The goals a seed offers, the track it lays out and the bend it gives, on the menu and twelve
// seconds into a run, with `extraDraws` numbers taken elsewhere before the game boots and in every
// second of the run.
Drawn drawnWith(int extraDraws) {
    RealGame game({.seed = 1,
                   .stored = RealGame::returningPlayer,
                   .beforeBoot = [extraDraws](engine::Runtime& rt) { drawElsewhere(rt, extraDraws); }});
    game.toMenu();
    EXPECT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    for (int s = 0; s < 12; ++s) {
        drawElsewhere(game.runtime(), extraDraws);
        game.seconds(1);
    }
    Drawn d;
    d.goals = game.settings().getString(StoredKeys::Indexes);
    std::vector<HurdleManager*> rows;
    game.runtime().findObjectsOfType(rows, true);
    for (const HurdleManager* row : rows)
        for (const engine::Transform* variant : row->transform().children())
            if (variant->gameObject().activeSelf()) d.layout.push_back(RealGame::pathOf(variant->gameObject()));
    std::vector<engine::CurvedWorldController*> bends;
    game.runtime().findObjectsOfType(bends, true);
    for (const engine::CurvedWorldController* b : bends) d.bend.insert(d.bend.end(), {b->XBend, b->YBend, b->XBias, b->YBias});
    return d;
}

// Something new drawing random numbers (a sound's variant, an animation, a road that drops) does
// not change which goals a seed offers, how its track is laid out or how its world bends: each
// has a stream of its own.
TEST(SeededDraws, OtherDrawsMoveNeitherTheGoalsNorTheTrackNorTheBend) {
    const Drawn plain = drawnWith(0), shifted = drawnWith(3);
    EXPECT_FALSE(plain.goals.empty());
    EXPECT_EQ(plain.goals, shifted.goals);
    EXPECT_GT(plain.layout.size(), 10u);
    EXPECT_EQ(plain.layout, shifted.layout);
    ASSERT_FALSE(plain.bend.empty());
    EXPECT_NE(plain.bend, std::vector<float>(plain.bend.size(), 0.f));  // it has wandered
    EXPECT_EQ(plain.bend, shifted.bend);
}

}  // namespace
