/*
 * Drives the runner controller through a simulated scene and checks lane changes, jumps, slides,
 * ground checks and the animation speed. The fixture starts a run and lets it settle, so a test
 * begins on the ground in lane 0. A test then calls a Move method, steps frames and reads back
 * position, capsule, sounds and flags. LaneNoOld is the lane last reached and LaneNoNew the one
 * being moved to, so during a move the two differ. The frame-rate test builds its own scenes
 * because it needs other step lengths.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "run/runner_fixture.h"

using engine::vec3;

namespace {

struct RunnerMovementTest : ::testing::Test {
    runtest::RunnerScene scene;
    MainCharacterController& hero() { return *scene.hero; }
    void SetUp() override {
        scene.startRun();
        scene.seconds(0.5f);  // settle on the ground
    }
    // Steps until the lateral move has snapped into its lane.
    void finishMove() {
        // The cap of 200 frames, 4 s, keeps a move that does not end from hanging the run. A
        // queued move that starts on arrival keeps movingSideways() true, so this waits for that
        // one as well.
        for (int i = 0; i < 200 && hero().movingSideways(); ++i) scene.frames(1);
    }
};

TEST_F(RunnerMovementTest, ALaneChangeMovesAtTheLateralSpeedAndSnapsIntoTheLane) {
    hero().MoveRight(true);
    EXPECT_TRUE(scene.player->isPlaying("right"));
    EXPECT_FLOAT_EQ(hero().speedMove, 2);
    scene.frames(10);
    // Ten frames of 0.02 s at speed 2 give 0.4, still short of the lane at 1.25, so LaneNoOld is
    // still 0.
    EXPECT_NEAR(scene.pos().x, 10 * 2 * 0.02f, 1e-3);
    EXPECT_EQ(hero().LaneNoOld, 0);
    EXPECT_EQ(hero().LaneNoNew, 1);
    finishMove();
    // Steps of 0.04 would reach 1.24 and then 1.28, so resting on 1.25 shows that the position is
    // set to the lane, not left where the last step ended.
    EXPECT_FLOAT_EQ(scene.pos().x, 1.25f);
    EXPECT_FLOAT_EQ(scene.pos().z, 0);
    EXPECT_EQ(hero().LaneNoOld, 1);
    EXPECT_EQ(scene.effectsPlayed().front(), "right");
}

TEST_F(RunnerMovementTest, ASwipeDuringAMoveIsQueuedAndRunsOnArrival) {
    hero().MoveRight(true);
    scene.frames(5);
    hero().MoveLeft(false);  // not the first swipe of its touch: dropped
    EXPECT_EQ(hero().queuedMove(), 0);
    hero().MoveLeft(true);
    EXPECT_EQ(hero().queuedMove(), 1);
    // finishMove() would run through the queued move too, so this loop watches LaneNoOld, which
    // changes on arrival.
    for (int i = 0; i < 200 && hero().LaneNoOld != 1; ++i) scene.frames(1);
    // Arrival in lane 1 started the queued move back toward lane 0.
    EXPECT_TRUE(hero().movingSideways());
    EXPECT_EQ(hero().LaneNoOld, 1);
    EXPECT_EQ(hero().LaneNoNew, 0);
    EXPECT_EQ(hero().queuedMove(), 0);
    finishMove();
    EXPECT_FLOAT_EQ(scene.pos().x, 0);
}

TEST_F(RunnerMovementTest, ALeftSwipeInTheLeftLanePlaysTheTurnAndStays) {
    hero().MoveLeft(true);
    finishMove();
    ASSERT_EQ(hero().LaneNoOld, -1);
    scene.frames(30);
    // Drops the sound of the first swipe, so the list below holds just what the second one played.
    scene.recorder().clear();
    hero().MoveLeft(true);
    EXPECT_TRUE(scene.player->isPlaying("left"));
    EXPECT_EQ(scene.effectsPlayed(), std::vector<std::string>{"left"});
    // No lane lies further left, so there is no distance to cover and one frame later nothing is
    // moving.
    scene.frames(1);
    EXPECT_FALSE(hero().movingSideways());
    EXPECT_EQ(hero().LaneNoOld, -1);
    EXPECT_FLOAT_EQ(scene.pos().x, -1.25f);
}

TEST_F(RunnerMovementTest, AQueuedLeftAtTheEdgeWaitsUntilAnotherMoveClearsIt) {
    hero().MoveLeft(true);
    scene.frames(3);
    hero().MoveLeft(true);
    finishMove();
    EXPECT_EQ(hero().LaneNoOld, -1);
    // Arrival leaves the queued left in place, as there is no lane for it to go to; the right
    // swipe below resets it.
    EXPECT_EQ(hero().queuedMove(), 1);
    hero().MoveRight(true);
    EXPECT_EQ(hero().queuedMove(), 0);
}

TEST_F(RunnerMovementTest, AJumpRisesWithAGrowingDivisorHoldsAtTheTopAndFalls) {
    const float y0 = scene.pos().y;
    hero().MoveUp(true);
    EXPECT_TRUE(hero().rising());
    EXPECT_FLOAT_EQ(hero().jumpTop(), y0 + 5);
    scene.frames(1);
    // The divisor grows before the step is taken: after one frame it is 1.012, so the rise is 2 /
    // 1.012 * 0.02, about 0.0395.
    EXPECT_NEAR(scene.pos().y - y0, 2 / (1 + 0.6f * 0.02f) * 0.02f, 1e-4);
    scene.frames(49);
    // Fifty frames are 1 s, where growth of 0.6 a second would give 1.6; the divisor stops at 1.5.
    EXPECT_FLOAT_EQ(hero().jumpDivisor(), 1.5f);
    // Rise to the top.
    int guard = 0;
    while (scene.pos().y < hero().jumpTop() && guard++ < 500) scene.frames(1);
    ASSERT_LT(guard, 500);
    // The top is held for 0.2 s of frame time.
    for (int i = 0; i < 10; ++i) {
        scene.frames(1);
        ASSERT_TRUE(hero().rising()) << i;
        ASSERT_FLOAT_EQ(scene.pos().y, hero().jumpTop());
    }
    scene.frames(1);
    EXPECT_FALSE(hero().rising());
    // Dropped from a push of 7 at the starting speed.
    EXPECT_NEAR(scene.body->velocity().y, -7, 1e-3);
    EXPECT_FALSE(hero().jumpDone());
    scene.seconds(2);
    EXPECT_TRUE(hero().jumpDone());  // the landing contact ended it
    EXPECT_NEAR(scene.pos().y, y0, 0.05f);
}

TEST(RunnerJump, RisesTheSameWayAtEveryFrameRate) {
    // The divisor grows by 0.01 for each 1/60 s, so the top is reached at the same time.
    float topAt60 = 0;
    // 60 has to come first, because its time is the reference for the other rates.
    for (float fps : {60.f, 30.f, 144.f, 240.f}) {
        runtest::RunnerScene scene;
        scene.startRun();
        scene.seconds(0.5f, 1 / fps);
        scene.hero->MoveUp(true);
        // After 49/60 s the divisor is about 1.49, and two more sixtieths would take it to 1.51,
        // so the two checks bracket the moment it reaches its limit.
        scene.seconds(49 / 60.f, 1 / fps);
        EXPECT_LT(scene.hero->jumpDivisor(), 1.5f) << fps;
        scene.seconds(2 / 60.f, 1 / fps);
        EXPECT_FLOAT_EQ(scene.hero->jumpDivisor(), 1.5f) << fps;
        float t = 0;
        while (scene.pos().y < scene.hero->jumpTop() && t < 10) {
            scene.frames(1, 1 / fps);
            t += 1 / fps;
        }
        if (fps == 60) topAt60 = t;
        // The top is noticed only at the end of a frame, so the slack grows with the frame length:
        // about 0.067 s at 30 fps.
        EXPECT_NEAR(t, topAt60, 1.5f / fps + 1 / 60.f) << fps;
    }
}

TEST_F(RunnerMovementTest, ASlideLowersTheCapsuleForTheClipsLength) {
    hero().MoveDown(true);
    EXPECT_TRUE(hero().sliding());
    EXPECT_FLOAT_EQ(scene.capsule->height(), 0);
    EXPECT_FLOAT_EQ(scene.capsule->center().y, 0.2f);
    // A higher animSpeed shortens the clip, hence the division: 0.9 s / 1.25 = 0.72 s. The checks
    // lie 0.1 s before and after that.
    const float length = scene.clips.slide / hero().animSpeed;  // 0.72 s at the starting speed
    scene.seconds(length - 0.1f);
    EXPECT_TRUE(hero().sliding());
    scene.seconds(0.2f);
    EXPECT_FALSE(hero().sliding());
    EXPECT_FLOAT_EQ(scene.capsule->height(), 0.7f);
    EXPECT_FLOAT_EQ(scene.capsule->center().y, 0.35f);
    EXPECT_TRUE(scene.player->isPlaying("run"));
}

TEST_F(RunnerMovementTest, AJumpEndsASlideAtOnce) {
    hero().MoveDown(true);
    scene.frames(5);
    hero().MoveUp(true);
    // The slide is 0.1 s old, far from its own end, so it is the jump that has to restore the
    // capsule.
    EXPECT_FALSE(hero().sliding());
    EXPECT_TRUE(hero().rising());
    EXPECT_FLOAT_EQ(scene.capsule->height(), 0.7f);
}

TEST_F(RunnerMovementTest, ASlideInTheAirCutsTheJumpAndSlamsDown) {
    hero().MoveUp(true);
    scene.frames(30);
    hero().MoveDown(true);
    EXPECT_FALSE(hero().rising());
    EXPECT_TRUE(hero().jumpDone());
    // The slam pushes down at 20, against 7 for the normal drop from the top.
    EXPECT_NEAR(scene.body->velocity().y, -20, 1e-3);
}

TEST_F(RunnerMovementTest, WithNoGroundBelowTheRunnerCountsAsNearGround) {
    for (auto* g : scene.ground) g->setActive(false);
    engine::LogCapture log;
    EXPECT_TRUE(hero().CheckNearGround(2));
    EXPECT_FALSE(hero().SetFallingAfterAction(false, true));
    EXPECT_FALSE(log.contains("Play Falling Animatiopn"));
}

TEST_F(RunnerMovementTest, GroundFarBelowStartsAFall) {
    for (auto* g : scene.ground) g->transform().setPosition(g->transform().position() - vec3(0, 10, 0));
    engine::LogCapture log;
    EXPECT_FALSE(hero().CheckNearGround(2));
    EXPECT_TRUE(hero().SetFallingAfterAction(false, true));
    // The text is matched letter for letter and has to keep the spelling the controller logs. If
    // the two drifted apart, the absence check in the test above would still pass.
    EXPECT_TRUE(log.contains("Play Falling Animatiopn"));
}

TEST_F(RunnerMovementTest, AnimationSpeedFollowsTheGameSpeed) {
    EXPECT_FLOAT_EQ(hero().animSpeed, 1.25f);
    GameConstantValues::GameSpeed = 0.6f;
    // animSpeed is a stored value, so it is worked out again after the game speed has changed.
    hero().UpdateAnimSpeed();
    EXPECT_FLOAT_EQ(hero().animSpeed, 1.5f);
}

TEST_F(RunnerMovementTest, NoMoveIsAcceptedBeforeTheRunStarts) {
    // SetUp has already started the run, so the flag is taken back by hand; all three kinds of
    // move depend on it.
    hero().allowMove = false;
    hero().MoveRight(true);
    hero().MoveUp(true);
    hero().MoveDown(true);
    EXPECT_FALSE(hero().movingSideways());
    EXPECT_FALSE(hero().rising());
    EXPECT_FALSE(hero().sliding());
}

}  // namespace
