/*
 * Drives hurdles, train lights, road sections and arrows on the runtime of TrackFixture and reads
 * back transforms, active flags, clips and material colour. A new pass over a piece of track is
 * imitated by switching its object off and on, because these components start afresh on
 * activation. Collision and trigger handlers are called directly, so no physics contact is needed.
 * Death and the runner's transform are shared statics in GameConstantValues, which the tests
 * change in the middle of a run.
 */
#include <array>
#include <cmath>

#include "platform/engine/animation/animation.h"
#include "platform/engine/physics/collision.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/render/material.h"
#include "track/hurdle_manager.h"
#include "track/arrows_operations.h"
#include "track/hurdles_with_animation.h"
#include "track/road_gifts.h"
#include "track/train_lights_movement_manager.h"
#include "track/unicorn_moving_hurdle.h"
#include "track_fixture.h"

namespace {
using GCV = GameConstantValues;

class HurdlesTest : public TrackFixture {};

TEST_F(HurdlesTest, AGroupShowsExactlyOneLayoutEachWithAFairChance) {
    rt.random().setSeed(7);
    engine::GameObject& group = rt.createObject("Group");
    // Switched off while it is built, so that the manager's first activation finds all three
    // layouts.
    group.setActive(false);
    std::array<engine::GameObject*, 3> layouts{};
    for (size_t i = 0; i < layouts.size(); ++i) layouts[i] = &rt.createObject("Layout", &group.transform());
    group.addComponent<HurdleManager>();

    std::array<int, 3> shown{};
    constexpr int kPasses = 3000;
    for (int pass = 0; pass < kPasses; ++pass) {
        group.setActive(true);
        int active = 0;
        for (size_t i = 0; i < layouts.size(); ++i)
            if (layouts[i]->activeSelf()) {
                ++active;
                ++shown[i];
            }
        ASSERT_EQ(active, 1);
        group.setActive(false);
    }
    // Each layout is expected 1000 times in 3000 passes, give or take 150. A fair draw has a
    // standard deviation of about 26 here, so the margin is wide, and the fixed seed keeps the
    // counts repeatable.
    for (int count : shown) EXPECT_NEAR(count, kPasses / 3, kPasses / 20);
}

TEST_F(HurdlesTest, AGroupOfOneAlwaysShowsItAndAParentGroupLeavesItsChildren) {
    engine::GameObject& single = rt.createObject("Single");
    single.setActive(false);
    engine::GameObject& only = rt.createObject("Only", &single.transform());
    // Starts hidden, so only the manager can be what shows it.
    only.setActive(false);
    single.addComponent<HurdleManager>();
    for (int pass = 0; pass < 5; ++pass) {
        single.setActive(true);
        EXPECT_TRUE(only.activeSelf());
        single.setActive(false);
    }

    engine::GameObject& parent = rt.createObject("Parent");
    parent.setActive(false);
    engine::GameObject& a = rt.createObject("A", &parent.transform());
    engine::GameObject& b = rt.createObject("B", &parent.transform());
    // The children start in opposite states, so a manager that showed both or hid both would be
    // noticed.
    b.setActive(false);
    parent.addComponent<HurdleManager>().isParent = true;
    parent.setActive(true);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
}

// A hurdle whose first child idles and then falls.
class FallingHurdleTest : public HurdlesTest {
protected:
    // Returns the hurdle still switched off, so each test picks the moment of activation. The
    // animated body has to be the first child, and anim and falling point at the hurdle built
    // last.
    engine::GameObject& makeFallingHurdle(float z) {
        engine::GameObject& hurdle = rt.createObject("Tree");
        hurdle.setActive(false);
        hurdle.transform().setPosition(engine::vec3(0, 0, z));
        engine::GameObject& body = rt.createObject("Body", &hurdle.transform());
        anim = &body.addComponent<engine::Animation>();
        // The idle clip loops and the fall plays once. A fall that has ended therefore leaves
        // nothing playing, which is how the test below sees that it was not started again.
        auto idle = std::make_shared<engine::AnimationClip>("forest_idle", 1.0f, engine::WrapMode::Loop);
        idle->position({{0, engine::vec3(0)}, {1, engine::vec3(0)}});
        auto down = std::make_shared<engine::AnimationClip>("forest_down", 0.5f, engine::WrapMode::Once);
        down->rotation({{0, engine::vec3(0)}, {0.5f, engine::vec3(90, 0, 0)}});
        anim->addClip(idle);
        anim->addClip(down);
        falling = &hurdle.addComponent<HurdlesWithAnimation>();
        return hurdle;
    }
    engine::Animation* anim = nullptr;
    HurdlesWithAnimation* falling = nullptr;
};

TEST_F(FallingHurdleTest, FallsOnceWhenTheRunnerComesWithinRange) {
    // 40 ahead is out of range and 15 is within it, so the trigger distance lies between the two.
    engine::GameObject& hurdle = makeFallingHurdle(40);
    hurdle.setActive(true);
    rt.step(0.02f);
    EXPECT_TRUE(anim->isPlaying("forest_idle"));
    EXPECT_FALSE(anim->isPlaying("forest_down"));

    hurdle.transform().setPosition(engine::vec3(0, 0, 15));
    rt.step(0.02f);
    EXPECT_TRUE(anim->isPlaying("forest_down"));
    engine::seconds(rt, 1.5f);  // still in range, the clip has ended and is not started again
    EXPECT_FALSE(anim->isPlaying());

    hurdle.setActive(false);  // next pass: idles again
    hurdle.transform().setPosition(engine::vec3(0, 0, 40));
    hurdle.setActive(true);
    // Checked without a step in between: activation itself has to start the idle clip.
    EXPECT_TRUE(anim->isPlaying("forest_idle"));
}

TEST_F(FallingHurdleTest, ActivatedBehindTheRunnerItStillFallsOnTheFirstStep) {
    engine::GameObject& hurdle = makeFallingHurdle(-8);
    hurdle.setActive(true);
    rt.step(0.02f);
    EXPECT_TRUE(anim->isPlaying("forest_down"));
    // The distance is signed, negative behind the runner. A hurdle at -8 counts as near enough,
    // since the range has no lower end that would keep it idle.
    EXPECT_FLOAT_EQ(falling->point, -8);
}

TEST_F(FallingHurdleTest, WaitsWhileTheRunnerIsDeadOrMissing) {
    // 5 ahead is well inside the range that sets off the fall, so only the dead flag, and after it
    // the missing runner, can hold it back.
    engine::GameObject& hurdle = makeFallingHurdle(5);
    GCV::IsPlayerDead = true;
    hurdle.setActive(true);
    engine::frames(rt, 3);
    EXPECT_TRUE(anim->isPlaying("forest_idle"));
    GCV::IsPlayerDead = false;
    GCV::PlayerTrans.reset();
    engine::frames(rt, 3);
    EXPECT_TRUE(anim->isPlaying("forest_idle"));
}

TEST_F(HurdlesTest, AMovingHurdleRunsAtTheRunnerFreezesWhileDeadAndIsBackNextPass) {
    engine::GameObject& patch = rt.createObject("Patch");
    // Range is measured in the world and movement in the patch's space. With the patch at 2, a
    // local z of 10 is 12 ahead and a local z of 3 is 5 ahead.
    patch.transform().setPosition(engine::vec3(0, 0, 2));
    engine::GameObject& bull = rt.createObject("Bull", &patch.transform());
    bull.setActive(false);
    bull.transform().setLocalPosition(engine::vec3(1.25f, 0, 10));
    auto& moving = bull.addComponent<UnicornMovingHurdle>();
    bull.setActive(true);

    rt.step(0.02f);  // 12 ahead: out of range
    EXPECT_FLOAT_EQ(bull.transform().localPosition().z, 10);

    bull.transform().setLocalPosition(engine::vec3(1.25f, 0, 3));  // 5 ahead
    rt.step(0.02f);
    // One step in range takes 0.6 * 0.5 = 0.3 off the local z, from 3 to 2.7.
    EXPECT_FLOAT_EQ(bull.transform().localPosition().z, 3 - 0.6f * 0.5f);

    GCV::IsPlayerDead = true;
    engine::frames(rt, 5);
    EXPECT_FLOAT_EQ(bull.transform().localPosition().z, 3 - 0.6f * 0.5f);
    GCV::IsPlayerDead = false;

    // Runs on until it is 20 behind the runner, then vanishes.
    for (int i = 0; i < 200 && bull.activeSelf(); ++i) rt.step(0.02f);
    EXPECT_FALSE(bull.activeSelf());
    // At 0.3 a step from 4.7 ahead, the hurdle passes -20 after about 83 steps, near -20.2. The
    // lower bound leaves room for one step of overshoot, and the limit of 200 steps only keeps the
    // loop from running forever.
    EXPECT_LE(moving.point, -20);
    EXPECT_GT(moving.point, -20.4f);
    // Read while the hurdle is still hidden: its place is restored on the way out, not at the next
    // activation.
    EXPECT_EQ(bull.transform().localPosition(), engine::vec3(1.25f, 0, 10));  // where this pass began

    bull.setActive(true);
    EXPECT_EQ(bull.transform().localPosition(), engine::vec3(1.25f, 0, 10));
}
TEST_F(HurdlesTest, LightsFadeOutHoldDarkFadeInAndStopWhenHidden) {
    engine::MaterialHandle lights = engine::Material::create("Lights");
    engine::GameObject& a = rt.createObject("LightsA");
    a.setActive(false);
    // The component changes the shared material, so the test can follow the fade through its own
    // handle.
    a.addComponent<TrainLightsMovementManager>().material = lights;
    a.setActive(true);
    // One fade step a frame (the wait is far below a frame), then about 0.1 s dark.
    std::vector<float> alpha{lights->color().a};
    for (int i = 0; i < 60; ++i) {
        rt.step(0.02f);
        alpha.push_back(lights->color().a);
    }
    EXPECT_NEAR(alpha[1], 0.8f, 1e-4f);  // 0.9 set at once, then 0.8
    size_t dark = 0;
    while (dark < alpha.size() && alpha[dark] > 0) ++dark;
    ASSERT_LT(dark, alpha.size());
    // The first sample is already 0.9 and each frame takes off 0.1, so sample 9 is the first dark
    // one. Rounding may shift it by a frame.
    EXPECT_NEAR(float(dark), 9, 1);
    size_t lit = dark;
    while (lit < alpha.size() && alpha[lit] < 1) ++lit;
    ASSERT_LT(lit, alpha.size());
    // 0.1 s of dark is 5 frames of 0.02 s, and ten steps of 0.1 then lead from 0 back to 1.
    EXPECT_NEAR(float(lit - dark), 5 + 10, 2);
    for (float x : alpha) {
        EXPECT_GE(x, 0);
        // Adding 0.1 ten times in floating point may end a hair above 1.
        EXPECT_LE(x, 1.0001f);
    }
    EXPECT_LT(alpha.back(), 1);  // blinking again

    a.setActive(false);
    const engine::Color held = lights->color();
    // The lights were blinking, so a fade that went on after hiding would change the colour within
    // these frames.
    engine::frames(rt, 20);
    EXPECT_EQ(lights->color(), held);
}

class RoadSectionTest : public HurdlesTest {
protected:
    // The section tells the runner by the layer of the touching object, so the layer is named and
    // given to the runner first. parentTran is the body that moves, and it is set before the
    // section is first activated.
    RoadSectionTest() {
        engine::Layers::setLayerName(8, "TKR-Hero");
        runner->setLayer(8);
        section = &rt.createObject("Section");
        section->setActive(false);
        body = &rt.createObject("Body", &section->transform());
        gifts = &section->addComponent<RoadGifts>();
        gifts->parentTran = body;
        section->setActive(true);
    }
    // Hands the section a collision that carries nothing but the other object, which is all these
    // tests rely on.
    void touch(engine::GameObject& other) {
        engine::Collision hit;
        hit.gameObject = &other;
        gifts->OnCollisionEnter(hit);
    }
    // Height of the body after each of `n` frames.
    std::vector<float> heights(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            rt.step(0.02f);
            out.push_back(body->transform().position().y);
        }
        return out;
    }
    engine::GameObject* section = nullptr;
    engine::GameObject* body = nullptr;
    RoadGifts* gifts = nullptr;
};

TEST_F(RoadSectionTest, TheRunnersBodyStartsTheDipRiseAndDropOncePerPass) {
    engine::GameObject& other = rt.createObject("Other");
    touch(other);  // not the runner's body
    EXPECT_FLOAT_EQ(heights(5).back(), 0);

    // The wait before the drop is random, so the seed makes its length repeatable.
    rt.random().setSeed(3);
    touch(*runner);
    // Frames spent in each phase, told apart by the per-frame move.
    int dipFrames = 0, riseFrames = 0, waitFrames = 0, dropFrames = 0;
    float y = 0;
    for (int i = 0; i < 400; ++i) {
        rt.step(0.02f);
        const float dy = body->transform().position().y - y;
        y = body->transform().position().y;
        // Each phase has its own speed, so the move of one frame names it: 16 down is -0.32, 8 up
        // is +0.16 and 70 down is -1.4. Frames without a move count as waiting only after the rise
        // and before the drop, which leaves out the still frames at both ends.
        if (std::fabs(dy + 16 * 0.02f) < 1e-4f) ++dipFrames;
        else if (std::fabs(dy - 8 * 0.02f) < 1e-4f) ++riseFrames;
        else if (std::fabs(dy + 70 * 0.02f) < 1e-3f) {
            EXPECT_TRUE(gifts->GetStatusTrap());  // a dropping section is no ground
            ++dropFrames;
        } else if (dropFrames == 0 && riseFrames > 0) ++waitFrames;
        // Frame 20 falls in the rise, after about 10 frames of dip. A restart would add a second
        // dip and spoil the counts below.
        if (i == 20) touch(*runner);  // ignored while the sequence runs
    }
    EXPECT_NEAR(dipFrames, 10, 1);    // 0.2 s
    EXPECT_NEAR(riseFrames, 20, 1);   // 0.4 s
    EXPECT_NEAR(dropFrames, 100, 1);  // 2 s
    EXPECT_GE(waitFrames, 5);         // the turn frame and 0.1 to 0.5 s of waiting
    EXPECT_LE(waitFrames, 28);
    EXPECT_FALSE(gifts->GetStatusTrap());
    // Rebuilds the final height from the counted frames. With 10, 20 and 100 frames it is -3.2 +
    // 3.2 - 140 = -140, so the dip and the rise cancel out.
    const float bottom = -0.32f * float(dipFrames) + 0.16f * float(riseFrames) - 1.4f * float(dropFrames);
    EXPECT_NEAR(y, bottom, 1e-2f);

    touch(*runner);  // after the sequence: still nothing until the next pass
    EXPECT_FLOAT_EQ(heights(5).back(), y);
    EXPECT_EQ(body->transform().position().x, 0);
    EXPECT_EQ(body->transform().position().z, 0);

    section->setActive(false);
    // The body is still at the bottom of the drop, so it is put back by hand before the new pass.
    body->transform().setPosition(engine::vec3(0));
    section->setActive(true);
    touch(*runner);
    EXPECT_LT(heights(3).back(), 0);
}

TEST_F(RoadSectionTest, AChanceOfNoneNeverMovesAndNextPassCancelsAPendingDrop) {
    gifts->percentPlay = 0;
    for (int i = 0; i < 50; ++i) touch(*runner);
    EXPECT_FLOAT_EQ(heights(40).back(), 0);

    gifts->percentPlay = 100;
    touch(*runner);
    // Dip and rise take about 30 frames and the wait at least 5 more, so frame 32 lies between the
    // rise and the drop.
    heights(32);  // dip and rise done, the drop is pending
    section->setActive(false);
    section->setActive(true);
    body->transform().setPosition(engine::vec3(0));
    // Longer than the longest wait of 0.5 s, so a drop that survived the switch would have begun
    // by now.
    engine::seconds(rt, 1);
    EXPECT_FLOAT_EQ(body->transform().position().y, 0);
    EXPECT_FALSE(gifts->GetStatusTrap());
}

TEST_F(HurdlesTest, AnArrowCrossedTwiceWithinItsHoldShowsOnce) {
    engine::GameObject& trigger = rt.createObject("ArrowTrigger");
    engine::GameObject& arrow = rt.createObject("Arrow", &trigger.transform());
    arrow.setActive(false);
    auto& arrows = trigger.addComponent<ArrowsOperations>();
    arrows.Arrow = &arrow;
    engine::GameObject& sense = rt.createObject("Sense", &runner->transform());
    // The tag sits on the child that holds the collider, not on the runner, and it is the
    // collider's own object that the arrow checks.
    sense.setTag("Player");
    auto& player = sense.addComponent<engine::SphereCollider>();

    arrows.OnTriggerEnter(player);
    EXPECT_TRUE(arrow.activeSelf());
    // Two times are at work: the arrow is hidden again within 1.3 s, but further crossings are
    // ignored until 3.2 s after the first.
    engine::seconds(rt, 1.3f);
    EXPECT_FALSE(arrow.activeSelf());
    arrows.OnTriggerEnter(player);  // 1.3 s after the first: ignored
    EXPECT_FALSE(arrow.activeSelf());
    engine::seconds(rt, 1.8f);
    arrows.OnTriggerEnter(player);  // 3.1 s: still ignored
    EXPECT_FALSE(arrow.activeSelf());
    engine::seconds(rt, 0.2f);
    arrows.OnTriggerEnter(player);  // past 3.2 s: shows again
    EXPECT_TRUE(arrow.activeSelf());

    // Leaving the track while it shows: the next pass starts clean.
    trigger.setActive(false);
    trigger.setActive(true);
    EXPECT_FALSE(arrow.activeSelf());
    // The crossing just made is far from 3.2 s old, so the flag was cleared by the switch and not
    // by time.
    EXPECT_FALSE(arrows.ignoreTag);
    // With the hold cleared, the tag is the only thing left that can turn this crossing away.
    sense.setTag("Untagged");
    arrows.OnTriggerEnter(player);
    EXPECT_FALSE(arrow.activeSelf());
}
}  // namespace
