/*
 * Checks how touch and key events that arrive between frames become the state the game reads
 * during a frame. Tests queue finger or key events on the runtime's Input, and a step of the
 * runtime publishes them; next() does that step and returns the resulting phases. What is read
 * therefore belongs to the latest step.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/stepping.h"

using namespace engine;

namespace {

struct InputFrames : ::testing::Test {
    Runtime rt;
    Input& in = rt.input();
    // The phases of the touches the game reads in the next frame.
    std::vector<TouchPhase> next() {
        rt.step(0.02f);
        std::vector<TouchPhase> phases;
        for (int i = 0; i < in.touchCount(); ++i) phases.push_back(in.touch(i).phase);
        return phases;
    }
    using Phases = std::vector<TouchPhase>;
};

TEST_F(InputFrames, TouchGoesThroughItsPhasesFrameByFrame) {
    in.fingerDown(3, {10, 20});
    EXPECT_EQ(next(), (Phases{TouchPhase::Began}));
    EXPECT_TRUE(in.pointerPressedThisFrame());
    EXPECT_EQ(in.mousePosition(), vec2(10, 20));
    EXPECT_EQ(next(), (Phases{TouchPhase::Stationary}));
    in.fingerMove(3, {15, 20});
    EXPECT_EQ(next(), (Phases{TouchPhase::Moved}));
    // Movement since the previous frame: 15 - 10 = 5 in x.
    EXPECT_EQ(in.touch(0).deltaPosition, vec2(5, 0));
    EXPECT_EQ(in.touch(0).fingerId, 3);
    EXPECT_TRUE(in.pointerHeld());
    in.fingerUp(3, {30, 20});
    EXPECT_EQ(next(), (Phases{TouchPhase::Ended}));
    EXPECT_TRUE(in.pointerReleasedThisFrame());
    // The position of the release is still readable in the frame that reports Ended.
    EXPECT_EQ(in.mousePosition(), vec2(30, 20));
    EXPECT_EQ(next(), Phases{});
}

TEST_F(InputFrames, TapWithinOneFrameIsSeenAsBeganThenEnded) {
    in.fingerDown(0, {1, 1});
    // Both events fall into one frame, so the end is held back a frame; otherwise the game would
    // miss the press.
    in.fingerUp(0, {1, 1});
    EXPECT_EQ(next(), (Phases{TouchPhase::Began}));
    EXPECT_EQ(next(), (Phases{TouchPhase::Ended}));
    EXPECT_EQ(next(), Phases{});
}

TEST_F(InputFrames, CancelledTouchAndASecondTapBeforeTheFirstEnds) {
    in.fingerDown(0, {1, 1});
    next();
    in.fingerCancel(0);
    EXPECT_EQ(next(), (Phases{TouchPhase::Canceled}));
    EXPECT_FALSE(in.pointerHeld());

    in.fingerDown(1, {0, 0});
    next();
    in.fingerUp(1, {0, 0});
    in.fingerDown(1, {50, 50});  // the same finger again before its end was read
    in.fingerMove(1, {60, 50});
    EXPECT_EQ(next(), (Phases{TouchPhase::Ended, TouchPhase::Began}));
    // The argument is an index, not a finger id: entry 0 is the ended touch, entry 1 the new one.
    // The move made before the frame is folded into Began, which already has the last position.
    EXPECT_EQ(in.touch(1).position, vec2(60, 50));
    EXPECT_EQ(next(), (Phases{TouchPhase::Stationary}));
}

TEST_F(InputFrames, BackKeyReadsPressedForOneFrame) {
    in.pressBack();
    // A press becomes visible with the next step, not at the moment it is reported.
    EXPECT_FALSE(in.backPressedThisFrame());
    rt.step(0.02f);
    EXPECT_TRUE(in.backPressedThisFrame());
    rt.step(0.02f);
    EXPECT_FALSE(in.backPressedThisFrame());
}

}  // namespace

namespace {

TEST(InputBadIndex, TouchOutOfRangeIsLoggedAndReadsAsEnded) {
    Runtime rt;
    LogCapture log;
    // A bad index yields a harmless default, phase Ended and finger -1, plus one log line per
    // call.
    EXPECT_EQ(rt.input().touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(rt.input().touch(-1).fingerId, -1);
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
