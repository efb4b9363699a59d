/*
 * Checks how finger movement becomes a runner move. A swipe is classified by its distance against
 * thresholds that scale with the screen, may be filtered by the tutorial step, and then reaches
 * the runner as a lane change, jump or slide. One touch yields at most one swipe: recognition
 * disarms after it until the finger lifts. The plain tests call the classification and the
 * tutorial table directly; the fixture tests feed touches frame by frame and read the runner's
 * state.
 */
#include "run/swipe_operations.h"

#include <gtest/gtest.h>

#include "run/game_constant_values.h"
#include "run/runner_fixture.h"

using Dir = SwipeOperations::Direction;
using engine::vec2;

namespace {

struct SwipeTest : ::testing::Test {
    runtest::RunnerScene scene;
    engine::Input& input() { return scene.rt.input(); }
    SwipeOperations& swipes() { return *scene.swipes; }
    MainCharacterController& hero() { return *scene.hero; }

    void SetUp() override {
        scene.startRun();
        GameConstantValues::IsGameStarted = true;  // as the run manager has it while a run goes on
    }
    // Each helper steps one frame after its event, so touch changes are seen one at a time and in
    // order.
    void down(vec2 p) {
        input().fingerDown(0, p);
        scene.frames(1);
    }
    void move(vec2 p) {
        input().fingerMove(0, p);
        scene.frames(1);
    }
    void up(vec2 p) {
        input().fingerUp(0, p);
        scene.frames(1);
    }
};

TEST(SwipeThresholds, ScaleWithTheScreenAndTreatADiagonalAsVertical) {
    SwipeOperations swipes;
    struct Case {
        vec2 screen, delta;
        Dir expected;
    };
    // The threshold is 50 on a 480 by 800 screen and must be passed, not just met. It grows with
    // each axis: 1080 * 50 / 480 = 112.5 across and 1920 * 50 / 800 = 120 up or down. Where both
    // axes pass, the vertical one wins.
    const Case cases[] = {
        {{480, 800}, {50, 0}, Dir::None},       {{480, 800}, {50.5f, 0}, Dir::Right},
        {{480, 800}, {-51, 10}, Dir::Left},     {{480, 800}, {0, 50}, Dir::None},
        {{480, 800}, {5, 51}, Dir::Up},         {{480, 800}, {0, -51}, Dir::Down},
        {{1080, 1920}, {112.5f, 0}, Dir::None}, {{1080, 1920}, {113, 0}, Dir::Right},
        {{1080, 1920}, {0, 120}, Dir::None},    {{1080, 1920}, {0, -121}, Dir::Down},
        {{480, 800}, {60, 60}, Dir::Up},        {{480, 800}, {-60, -60}, Dir::Down},
        {{480, 800}, {60, -60}, Dir::Down},
    };
    for (const Case& c : cases)
        EXPECT_EQ(swipes.ClassifySwipe(c.delta, c.screen.x, c.screen.y), c.expected)
            << c.screen.x << "x" << c.screen.y << " delta " << c.delta.x << "," << c.delta.y;
}

TEST(SwipeTutorial, EachStepLetsOnlyItsMoveThrough) {
    const Dir dirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};
    const Dir allowed[] = {Dir::Up, Dir::Up, Dir::Down, Dir::Down, Dir::Left, Dir::Right, Dir::Right, Dir::Left};
    // Runs past both ends of the table, as steps outside 0 to 7 allow no move at all.
    for (int step = -1; step <= 9; ++step)
        for (Dir d : dirs) {
            const bool expected = step >= 0 && step < 8 && allowed[step] == d;
            EXPECT_EQ(SwipeOperations::TutorialAllows(step, d), expected) << "step " << step;
        }
}

TEST_F(SwipeTest, ASlowSwipeCountsInTheFirstFrameItPassesTheThreshold) {
    down({200, 400});
    // The distance counts from where the finger went down, not from the last frame: steps of 10
    // add up to 50, which is not yet enough, and the next one passes.
    for (int px = 10; px <= 50; px += 10) {
        move({200.0f + float(px), 400});
        ASSERT_EQ(hero().LaneNoNew, 0) << px;
    }
    move({260, 400});
    EXPECT_EQ(hero().LaneNoNew, 1);
    EXPECT_EQ(swipes().oldSwipe, "right");
    EXPECT_FALSE(swipes().armed());
    // The rest of the touch is ignored.
    move({100, 400});
    EXPECT_EQ(hero().LaneNoNew, 1);
    up({100, 400});
    EXPECT_EQ(swipes().oldSwipe, "");
}

TEST_F(SwipeTest, ASecondFingerSuspendsRecognitionUntilOnlyOneRemains) {
    down({200, 400});
    input().fingerDown(1, {300, 300});
    scene.frames(1);
    move({300, 400});
    EXPECT_EQ(hero().LaneNoNew, 0);
    input().fingerUp(1, {300, 300});
    scene.frames(2);
    // This is only 10 beyond the last position, so the swipe counts because its distance still
    // runs from 200.
    move({310, 400});
    EXPECT_EQ(hero().LaneNoNew, 1);
}

TEST_F(SwipeTest, UpAndDownSwipesJumpAndSlide) {
    down({200, 400});
    move({200, 460});
    EXPECT_TRUE(hero().rising());
    up({200, 460});
    // Lets the jump finish first; the rise alone takes about 3.6 s, and a down swipe in the air
    // would cut it short.
    scene.seconds(6);
    down({200, 400});
    move({200, 300});
    EXPECT_TRUE(hero().sliding());
}

TEST_F(SwipeTest, DuringTheTutorialAWrongSwipeIsDroppedAndUsesUpTheTouch) {
    platform::Settings::current().setInt("Tutorial", 0);
    platform::Settings::current().setInt("TutorialStep", 4);
    down({200, 400});
    move({300, 400});  // right, but step 4 teaches left
    EXPECT_EQ(hero().LaneNoNew, 0);
    EXPECT_FALSE(swipes().armed());
    // A left swipe of 150 would fit the step, but the touch is already used up.
    move({50, 400});
    EXPECT_EQ(hero().LaneNoNew, 0);
    up({50, 400});
    down({200, 400});
    move({100, 400});
    EXPECT_EQ(hero().LaneNoNew, -1);
}

TEST_F(SwipeTest, ADeadRunnerReadsNoTouches) {
    down({200, 400});
    hero().IsPlayerDead = true;
    move({300, 400});
    EXPECT_TRUE(swipes().armed());
    EXPECT_EQ(swipes().oldSwipe, "");
}

TEST_F(SwipeTest, OnlyTheFirstSwipeOfATouchMayBeQueued) {
    down({200, 400});
    move({300, 400});  // right: the lane change starts
    up({300, 400});
    down({200, 400});
    move({100, 400});  // left while still moving: queued
    // Only four frames of 0.04 have passed since the first swipe, so the runner is still on its
    // way to the lane at 1.25.
    EXPECT_EQ(hero().queuedMove(), 1);
}

}  // namespace
