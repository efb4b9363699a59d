/*
 * Exercises the coin burst pool of an EffectsManager on a bare runtime. SetUp builds two burst
 * objects, each a ParticlePlaying with a child particle system, lists them in listPerEatCoins and
 * steps one frame. The tests then call the play methods and tell from the positions which burst
 * was taken.
 */
#include "track/effects_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/particles/particle_system.h"
#include "platform/engine/stepping.h"
#include "track/particle_playing.h"

namespace {

struct EffectsTest : ::testing::Test {
    engine::Runtime rt;
    EffectsManager* effects = nullptr;
    std::vector<engine::GameObject*> bursts;

    void SetUp() override {
        // Inside the batch nothing wakes, so playOnAwake, loop and duration are in place before
        // the particle systems start.
        rt.beginCreationBatch();
        auto& o = rt.createObject("Effects");
        effects = &o.addComponent<EffectsManager>();
        for (int i = 0; i < 2; ++i) {
            auto& b = rt.createObject("Burst" + std::to_string(i), &o.transform());
            b.addComponent<ParticlePlaying>();
            auto& ps = rt.createObject("Particles", &b.transform()).addComponent<engine::ParticleSystem>();
            ps.playOnAwake = false;
            ps.loop = false;
            ps.duration = 0.3f;
            bursts.push_back(&b);
            effects->listPerEatCoins.push_back(&b);
        }
        rt.endCreationBatch();
        rt.step(0.02f);
    }
};

TEST_F(EffectsTest, BurstsComeFromThePoolInOrderAndAreSkippedWhenAllAreBusy) {
    effects->PlayEffectEatCoins(engine::vec3(1, 2, 3));
    EXPECT_TRUE(bursts[0]->getComponent<ParticlePlaying>()->IsPlay());
    EXPECT_EQ(bursts[0]->transform().position(), engine::vec3(1, 2, 3));
    effects->PlayEffectEatCoins(engine::vec3(4, 5, 6));
    EXPECT_EQ(bursts[1]->transform().position(), engine::vec3(4, 5, 6));
    effects->PlayEffectEatCoins(engine::vec3(7, 8, 9));  // pool exhausted: nothing moves
    EXPECT_EQ(bursts[0]->transform().position(), engine::vec3(1, 2, 3));
    EXPECT_EQ(bursts[1]->transform().position(), engine::vec3(4, 5, 6));
    // 0.5 s outlasts the 0.3 s bursts, so both are free again and the choice falls on the first in
    // the list.
    engine::seconds(rt, 0.5f);
    effects->PlayEffectEatCoins(engine::vec3(7, 8, 9));
    EXPECT_EQ(bursts[0]->transform().position(), engine::vec3(7, 8, 9));
}

TEST_F(EffectsTest, AnEmptyPoolPlaysNothing) {
    // SetUp leaves the apple list empty. The test passes when both calls return without failing.
    effects->PlayEffectEatApple(engine::vec3(0));
    auto& holder = rt.createObject("Coin");
    effects->PlayEffectCoin(holder);
    SUCCEED();
}

}  // namespace
