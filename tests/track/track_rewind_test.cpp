/*
 * Checks the track's rewind: GoBack moves the root forward in z one unit per physics step, logs
 * the end and starts the game again if there is a runner. The player pointer is static, so each
 * test sets or clears it for its own scene.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "run/runner_fixture.h"

namespace {
TEST(TrackRewindTest, MoveBackGoesOneUnitPerPhysicsStepThenLetsTheRunnerRunAgain) {
    // Both delays must give the same frame count, so a delay of 3 doesn't hold the rewind back.
    for (float delay : {0.0f, 3.0f}) {
        SCOPED_TRACE(delay);
        runtest::RunnerScene scene;
        GameConstantValues::PlayerTrans = &scene.runner->transform();
        scene.track->transform().setPosition(engine::vec3(0.5f, 0.2f, -137.3f));
        GameConstantValues::IsGameStarted = false;
        engine::LogCapture log;

        scene.pool->GoBack(25, delay);
        EXPECT_FLOAT_EQ(scene.track->transform().position().z, -136.3f);  // the first unit at once
        EXPECT_EQ(scene.track->transform().position().x, 0);
        EXPECT_EQ(scene.track->transform().position().y, 0);
        // One of the 25 units is already done, so about 24 frames remain; the cap of 60 ends the
        // loop if the log line never comes.
        int frames = 0;
        for (; frames < 60 && !log.contains("Start Moving Again"); ++frames) scene.frames(1);
        EXPECT_NEAR(frames, 24, 1);  // 25 units, one per physics step

        EXPECT_NEAR(scene.track->transform().position().z, -137.3f + 25, 1e-3f);
        EXPECT_TRUE(log.contains("Start Moving Again"));
        EXPECT_TRUE(GameConstantValues::IsGameStarted);
        EXPECT_FALSE(scene.pool->patchesLoaded());  // no patches: nothing recycled on the way
    }
}

TEST(TrackRewindTest, WithoutARunnerTheRewindStillEndsWithALogLine) {
    runtest::RunnerScene scene;
    GameConstantValues::PlayerTrans.reset();
    engine::LogCapture log;
    scene.pool->GoBack(3, 0);
    scene.frames(10);
    EXPECT_TRUE(log.contains("no runner"));
    EXPECT_TRUE(log.contains("Start Moving Again"));
    EXPECT_FALSE(GameConstantValues::IsGameStarted);
}
}  // namespace
