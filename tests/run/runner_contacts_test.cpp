/*
 * Puts trigger volumes on a running hero and checks what touching or leaving them does: death by
 * hurdle or water, the tutorial bounce, the push down after a volume, and the pickups that start
 * power-ups. There is no run manager in this scene, so the fixture binds the static run values
 * itself and marks the run as started. A volume placed between frames takes effect in the next
 * physics step, so a test steps a frame before it looks.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "run/runner_fixture.h"

using engine::vec3;

namespace {

struct RunnerContactsTest : ::testing::Test {
    runtest::RunnerScene scene;
    int deaths = 0;
    MainCharacterController& hero() { return *scene.hero; }
    void SetUp() override {
        GameConstantValues::PlayerTrans = &scene.runner->transform();
        GameConstantValues::EffectsManager = scene.effects->getComponent<EffectsManager>();
        // The event is static and outlives the test. The fixture's address serves as the key by
        // which TearDown removes the handler; left in place, it would count into a destroyed
        // object.
        MainCharacterController::OnPlayerDead.add(this, [this] { ++deaths; });
        scene.startRun();
        // startRun sets the hero moving but leaves this flag alone, so it is set by hand.
        GameConstantValues::IsGameStarted = true;
        scene.seconds(0.5f);
    }
    void TearDown() override { MainCharacterController::OnPlayerDead.removeAll(this); }
    // The offset puts a unit box around the middle of the capsule, whose centre is 0.35 above the
    // feet, so the two overlap for certain.
    vec3 onRunner() const { return scene.pos() + vec3(0, 0.35f, 0.2f); }
};

TEST_F(RunnerContactsTest, TwoHurdlesInOneStepKillTheRunnerOnce) {
    engine::GameObject& first = scene.addVolume("HurdleA", "Hurdle", onRunner());
    // Both volumes are in place before the frame, so their contacts arrive in the same step. A
    // second death would raise the count to 2 and knock the runner back to about -2 instead of -1.
    scene.addVolume("HurdleB", "Hurdle", onRunner());
    scene.frames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(hero().IsPlayerDead);
    EXPECT_TRUE(GameConstantValues::IsPlayerDead);
    EXPECT_FALSE(GameConstantValues::IsGameStarted);
    EXPECT_FALSE(hero().allowMove);
    EXPECT_TRUE(scene.player->isPlaying("crash"));
    EXPECT_FALSE(scene.follow->enabled());
    EXPECT_NEAR(scene.pos().z, -1, 0.05f);  // knocked back a unit
    // The per-frame death handling stops the routine that would hide the hurdle.
    scene.seconds(1.5f);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(deaths, 1);
}

TEST_F(RunnerContactsTest, WaterKillsWithoutABounceAndTheCrashPlaysFromTheFrameHandling) {
    const float z = scene.pos().z;
    scene.addVolume("Water", "Water", onRunner());
    scene.frames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(GameConstantValues::IsPlayerDead);
    EXPECT_FALSE(GameConstantValues::IsGameStarted);
    EXPECT_FALSE(scene.follow->enabled());
    EXPECT_TRUE(scene.player->isPlaying("crash"));
    // Water leaves the runner where it was, whereas a hurdle moves it back a unit. The comparison
    // is with the position read before the contact.
    EXPECT_FLOAT_EQ(scene.pos().z, z);
    EXPECT_TRUE(scene.body->useGravity());
}

TEST_F(RunnerContactsTest, ATutorialHurdleBouncesOnceAndTheRewindRestartsTheRun) {
    engine::LogCapture log;
    scene.addVolume("Tut", "Tut", onRunner());
    scene.frames(1);
    EXPECT_TRUE(hero().InProcess);
    // A tutorial hurdle stops the run without a death: the dead flag stays false and the death
    // event is not raised, but InProcess blocks further hurdles.
    EXPECT_FALSE(hero().IsPlayerDead);
    EXPECT_FALSE(GameConstantValues::IsGameStarted);
    EXPECT_TRUE(scene.player->isPlaying("crash"));
    EXPECT_EQ(deaths, 0);
    // A second tutorial hurdle during the bounce is ignored.
    scene.addVolume("Tut2", "Tut", onRunner());
    scene.frames(1);
    int bounces = 0;
    // The comparison adds 1 for each matching log line, so two bounces would give 2.
    for (auto& line : log.lines()) bounces += line == "Yes it is";
    EXPECT_EQ(bounces, 1);

    // Read before the wait, because the rewind moves the track root and not the runner. The root
    // must end exactly 25 units further on, so the rewind may happen just once.
    const float rootZ = scene.track->transform().position().z;
    scene.seconds(1);
    EXPECT_FALSE(scene.animation->IsPlayerDead);
    scene.frames(30);
    EXPECT_FLOAT_EQ(scene.track->transform().position().z, rootZ + 25);
    EXPECT_TRUE(log.contains("Start Moving Again"));
    EXPECT_FALSE(hero().InProcess);
    EXPECT_TRUE(GameConstantValues::IsGameStarted);
    EXPECT_TRUE(scene.player->isPlaying("run"));
}

TEST_F(RunnerContactsTest, LeavingAVolumeWhileRunningStraightPushesDown) {
    engine::GameObject& v = scene.addVolume("Arch", "Untagged", onRunner());
    // The contact has to be registered before it can end; the jump to z = 50 then makes the next
    // step report the exit.
    scene.frames(2);
    v.transform().setPosition(vec3(0, 0, 50));
    scene.frames(1);
    EXPECT_NEAR(scene.body->velocity().y, -7, 1e-3);
}

TEST_F(RunnerContactsTest, LeavingAVolumeDuringALaneChangeDoesNotPush) {
    engine::GameObject& v = scene.addVolume("Arch", "Untagged", onRunner());
    scene.frames(2);
    // The lane change must be under way before the volume goes. The limit of -1 separates a runner
    // left alone from one pushed down at -7.
    hero().MoveRight(true);
    v.transform().setPosition(vec3(0, 0, 50));
    scene.frames(1);
    EXPECT_GT(scene.body->velocity().y, -1);
}

TEST_F(RunnerContactsTest, PickupsStartTheirPowerUps) {
    engine::GameObject& magnet = scene.addVolume("MagnetPickup", "Magnet", onRunner());
    scene.frames(1);
    EXPECT_FALSE(magnet.activeSelf());
    EXPECT_TRUE(scene.magnet->enabled());
    // The bar still shows the full time after the frame of the pickup.
    EXPECT_FLOAT_EQ(scene.magnet->MagnetBooster->value(), GameConstantValues::MagnetPowerTime);
    engine::GameObject& booster = scene.addVolume("Booster", "DoubleScore", onRunner());
    scene.frames(1);
    EXPECT_FALSE(booster.activeSelf());
    EXPECT_TRUE(scene.booster->enabled());
    EXPECT_FLOAT_EQ(GameConstantValues::ScoreBooster, 2);
    const auto played = scene.effectsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "Magnet"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "ScoreBoster"), played.end());
    // Ends both power-ups at once, long before their time is up, and must bring the score factor
    // back to 1.
    hero().ResetPowerUps();
    EXPECT_FALSE(scene.magnet->enabled());
    EXPECT_FALSE(scene.booster->enabled());
    EXPECT_FLOAT_EQ(GameConstantValues::ScoreBooster, 1);
}

TEST_F(RunnerContactsTest, ARevivedRunnerRunsAgain) {
    scene.die();
    ASSERT_TRUE(hero().IsPlayerDead);
    hero().RebornPlayerNow();
    EXPECT_FALSE(hero().IsPlayerDead);
    EXPECT_FALSE(scene.animation->IsPlayerDead);
    EXPECT_TRUE(scene.follow->enabled());
    // Reviving clears the death but the run goes on with this second call, so the order matters.
    // The crash had moved the runner back a unit, and after both calls it stands at the origin
    // again.
    hero().StartMoving();
    EXPECT_TRUE(hero().allowMove);
    EXPECT_TRUE(scene.player->isPlaying("run"));
    EXPECT_EQ(scene.pos(), vec3(0));
}

}  // namespace
