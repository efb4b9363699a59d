/*
 * Checks how requests for run, jump, turn, slide and crash turn into clips on the animation
 * player. Tests call the controller and then read the player's clip states, moving time by whole
 * frames where a clip has to end. Jumps and rolls are chosen at random, so those tests seed the
 * runtime's generator to make the choice repeatable. A crash sets IsPlayerDead, which blocks later
 * play requests until the flag is cleared.
 */
#include "run/animation_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/stepping.h"
#include "run/runner_fixture.h"

using Names = AnimationController::AnimationNames;

namespace {

struct AnimationControllerTest : ::testing::Test {
    engine::Runtime rt;
    engine::Animation* player = nullptr;
    AnimationController* anim = nullptr;

    void SetUp() override {
        engine::GameObject& o = rt.createObject("Unicorn");
        // The helper adds the clips and the controller together, and the player is then taken from
        // the controller, so both work on the same component.
        anim = &runtest::RunnerScene::AddRunnerClips(o, runtest::ClipLengths{});
        player = anim->anim.get();
        rt.step(0.02f);
    }
    // The clip must exist on the player, as the state is used without a check.
    float speedOf(const char* clip) { return player->state(clip)->speed; }
};

TEST_F(AnimationControllerTest, HalfTheJumpsRollAndTheRestPickAJumpClipFromTheSeededSource) {
    rt.random().setSeed(1234);
    // A second generator with the same seed predicts each choice. It must draw in the same order
    // as GetJumpAnimName(): first the clip, then the roll. One draw more or less in the controller
    // would put the two out of step for all later jumps.
    engine::Random mirror(1234);
    int rolls = 0;
    for (int jump = 0; jump < 200; ++jump) {
        const int i = mirror.range(0, 2);
        // An even draw means a roll. With i = 1, a draw of 36 rolls and the clip choice goes
        // unused, while 37 gives "jump2".
        const bool roll = mirror.range(0, 100) % 2 == 0;
        const std::string name = anim->GetJumpAnimName();
        if (roll) {
            ++rolls;
            // The empty name tells the caller that there is no clip left to play, because the roll
            // has already been started.
            EXPECT_EQ(name, "");
            EXPECT_TRUE(player->isPlaying("roll"));
            EXPECT_EQ(player->state("roll")->wrapMode, engine::WrapMode::Loop);
        } else {
            EXPECT_EQ(name, i == 0 ? "jump1" : "jump2");
        }
    }
    // Half of 200 jumps is 100. The band of 30 either way catches a lopsided choice without
    // demanding an exact count.
    EXPECT_GT(rolls, 70);
    EXPECT_LT(rolls, 130);
}

TEST_F(AnimationControllerTest, StartingSpeedRunsJumpsAtHalfTheRunSpeed) {
    anim->PlayAnimation(Names::Run, 1.25f, true);
    EXPECT_FLOAT_EQ(speedOf("run"), 1.25f);
    EXPECT_EQ(player->wrapMode(), engine::WrapMode::Loop);
    // The clip is random, so the request is repeated to cover more than one outcome. Whichever
    // clip plays, its speed is 1.25 / 2 = 0.625.
    for (int jump = 0; jump < 10; ++jump) {
        anim->PlayAnimation(Names::Jump, 1.25f, false);
        EXPECT_FLOAT_EQ(anim->jumpSpeed(), 0.625f);
        for (const char* clip : {"jump1", "jump2", "roll"})
            if (player->isPlaying(clip) && player->state(clip)->weight > 0) EXPECT_FLOAT_EQ(speedOf(clip), 0.625f);
    }
}

TEST_F(AnimationControllerTest, ACrashIgnoresItsSpeedAndLocksEveryRequestUntilTheRunnerLives) {
    anim->PlayAnimation(Names::Run, 1.25f, true);
    anim->PlayAnimation(Names::Crash, 3, false);
    EXPECT_TRUE(anim->IsPlayerDead);
    EXPECT_TRUE(player->isPlaying("crash"));
    // The requested speed was 3, yet the crash plays at normal speed.
    EXPECT_FLOAT_EQ(speedOf("crash"), 1);
    for (Names request : {Names::Run, Names::Jump, Names::TurnLeft, Names::TurnRight, Names::Slide}) {
        anim->PlayAnimation(request, 1.25f, false);
        EXPECT_TRUE(player->isPlaying("crash"));
        EXPECT_FALSE(player->isPlaying("run"));
    }
    // Clearing the flag is all it takes to lift the lock.
    anim->IsPlayerDead = false;
    anim->PlayAnimation(Names::Run, 1.25f, true);
    EXPECT_TRUE(player->isPlaying("run"));
}

TEST_F(AnimationControllerTest, ACrashStopsARunningRoll) {
    rt.random().setSeed(7);
    // Repeats until the empty name shows that a roll has started. The fixed seed makes the number
    // of tries the same on each run.
    while (!anim->GetJumpAnimName().empty()) {
    }
    // A roll keeps one routine running, which the crash has to stop, or it would go on acting on
    // the player after death.
    EXPECT_EQ(anim->runningRoutineCount(), 1u);
    anim->PlayAnimation(Names::Crash, 1, false);
    EXPECT_EQ(anim->runningRoutineCount(), 0u);
}

TEST_F(AnimationControllerTest, ATurnPlaysAtOnceAndTheRunFollowsWhenItEnds) {
    anim->PlayAnimation(Names::Run, 1.25f, true);
    anim->PlayAnimation(Names::TurnLeft, 1, false);
    EXPECT_TRUE(player->isPlaying("left"));
    EXPECT_FALSE(player->isPlaying("run") && player->state("run")->playing());
    engine::seconds(rt, 0.4f);
    EXPECT_TRUE(player->state("run")->playing());
    EXPECT_FALSE(player->state("left")->playing());
}

TEST_F(AnimationControllerTest, ASlidePlaysOneOfTheSlideClipsOnce) {
    anim->PlayAnimation(Names::Slide, 1.25f, false);
    const bool first = player->isPlaying("slide1"), second = player->isPlaying("slide2");
    // Exactly one of the two may play: equal values would mean both or neither.
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(speedOf(first ? "slide1" : "slide2"), 1.25f);
    // At speed 1.25 a 0.9 s clip lasts 0.72 s, and the extra 0.05 s carries the time past its end.
    engine::seconds(rt, 0.9f / 1.25f + 0.05f);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(AnimationControllerTest, RewindingTheCrashRunsTheRunClipBackwardsAfterATenthOfASecond) {
    engine::LogCapture log;
    anim->PlayAnimation(Names::Crash, 1, false);
    // The runner is made alive again first, since the crash has just locked the controller.
    anim->IsPlayerDead = false;
    anim->RewindAnimation(Names::Crash, -1, false);
    EXPECT_FALSE(player->isPlaying("crash"));
    // The crash stops at once, but the backward run starts only after the delay, so the log line
    // must not be there yet.
    EXPECT_FALSE(log.contains("in looping"));
    engine::seconds(rt, 0.1f);
    EXPECT_TRUE(log.contains("in looping"));
    // Requested with -1, the run clip plays at -2: backwards and at twice the pace.
    EXPECT_FLOAT_EQ(speedOf("run"), -2);
    EXPECT_TRUE(player->isPlaying("run"));
}

TEST_F(AnimationControllerTest, PausingFreezesTheClipAndResumingGoesOn) {
    anim->PlayAnimation(Names::Run, 1, true);
    engine::frames(rt, 5);
    anim->PauseAnimation();
    // The clip's own time is compared, since the runtime keeps stepping during the pause.
    const float at = player->state("run")->time;
    engine::frames(rt, 10);
    EXPECT_FLOAT_EQ(player->state("run")->time, at);
    anim->ResumeAnimation();
    engine::frames(rt, 5);
    EXPECT_GT(player->state("run")->time, at);
}

// Uses a bare runtime instead of the fixture, whose setup would supply the player that has to be
// absent here.
TEST(AnimationControllerMissingPlayer, RequestsLogAndDoNothing) {
    engine::Runtime rt;
    auto& anim = rt.createObject("Unicorn").addComponent<AnimationController>();
    engine::LogCapture log;
    anim.PlayAnimation(Names::Run, 1, true);
    anim.RewindAnimation(Names::Crash, -1, false);
    anim.PauseAnimation();
    EXPECT_TRUE(log.contains("no animation player"));
}

}  // namespace
