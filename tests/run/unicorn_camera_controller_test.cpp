/*
 * Checks the camera that follows the runner with smoothed movement. Turning the controller on
 * starts a short wait; after it the camera is drawn towards the target's position plus originPoint
 * and turned by originAngle, with velocities kept from frame to frame. Turning it off freezes the
 * camera but keeps those velocities. A fixed shot can hold the camera elsewhere for a time before
 * following goes on. The smoothing function is tested alone first, because the camera tests rest
 * on it.
 */
#include "run/unicorn_camera_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/stepping.h"

using engine::vec3;

namespace {

struct CameraTest : ::testing::Test {
    engine::Runtime rt;
    engine::GameObject* runner = nullptr;
    engine::GameObject* camera = nullptr;
    UnicornCameraController* follow = nullptr;

    void SetUp() override {
        rt.beginCreationBatch();
        runner = &rt.createObject("Unicorn");
        camera = &rt.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition(vec3(0, 4, -5));
        follow = &camera->addComponent<UnicornCameraController>();
        follow->target = runner;
        // With the runner at the origin this is also where the camera comes to rest, away from its
        // start at (0, 4, -5).
        follow->originPoint = vec3(0, 2, -4);
        follow->originAngle = vec3(10, 0, 0);
        rt.endCreationBatch();
    }
    vec3 cam() const { return camera->transform().position(); }
};

TEST(SmoothDamp, MatchesTheCriticallyDampedSpringAndNeverOvershoots) {
    float velocity = 0;
    const float smoothTime = 0.25f, dt = 0.02f;
    const float omega = 2 / smoothTime, x = omega * dt;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = 0 - 10, temp = (0 + omega * change) * dt;
    // With omega 8 and x 0.16, exp is about 0.852 and temp is -1.6, so the first step from 0
    // towards 10 ends near 0.113 with a velocity of about 10.9.
    const float expected = 10 + (change + temp) * exp;
    EXPECT_FLOAT_EQ(engine::smoothDamp(0, 10, velocity, smoothTime, dt), expected);
    EXPECT_FLOAT_EQ(velocity, (0 - omega * temp) * exp);
    // A large step would carry past the target; the guard stops it there with no velocity left.
    float v = 50;
    EXPECT_FLOAT_EQ(engine::smoothDamp(9.9f, 10, v, smoothTime, 0.3f), 10);
    EXPECT_FLOAT_EQ(v, 0);
    float current = 0;
    velocity = 0;
    for (int i = 0; i < 200; ++i) {
        current = engine::smoothDamp(current, 10, velocity, smoothTime, dt);
        ASSERT_LE(current, 10);
    }
    EXPECT_NEAR(current, 10, 1e-3);
}

TEST_F(CameraTest, FollowingBeginsATenthOfASecondAfterTurningOn) {
    engine::frames(rt, 4);
    EXPECT_FALSE(follow->following());
    EXPECT_EQ(cam(), vec3(0, 4, -5));
    // The wait ends between the fourth and the sixth frame, so the checks stand on either side of
    // it.
    engine::frames(rt, 2);
    EXPECT_TRUE(follow->following());
    engine::seconds(rt, 3);
    EXPECT_NEAR(glm::distance(cam(), vec3(0, 2, -4)), 0, 1e-3);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 10, 1e-2);
}

TEST_F(CameraTest, ADeathStopsTheCameraAndAContinueResumesWithTheOldVelocities) {
    engine::seconds(rt, 0.2f);
    runner->transform().setPosition(vec3(1.25f, 0, 0));
    engine::frames(rt, 5);
    const vec3 velocity = follow->pointVelocity();
    // Makes sure there is a rightward velocity to keep; without one the rest of the test would
    // prove nothing.
    ASSERT_GT(velocity.x, 0);
    follow->setEnabled(false);  // the runner died
    const vec3 stoppedAt = cam();
    // The runner goes to the other side while the camera is off, so the old velocity and the new
    // target now point opposite ways.
    runner->transform().setPosition(vec3(-1.25f, 0, 0));
    engine::seconds(rt, 1);
    EXPECT_EQ(cam(), stoppedAt);
    EXPECT_EQ(follow->pointVelocity(), velocity);

    follow->setEnabled(true);  // the continue turns it back on
    // Turning on again starts a new wait, during which the camera must not move.
    engine::frames(rt, 4);
    EXPECT_EQ(cam(), stoppedAt);
    engine::frames(rt, 1);
    // The first step after the wait still carries the rightward velocity from before.
    engine::frames(rt, 1);
    EXPECT_GT(cam().x, stoppedAt.x);
    engine::seconds(rt, 3);
    EXPECT_NEAR(cam().x, -1.25f, 1e-3);
}

TEST_F(CameraTest, TurningOffBeforeTheWaitEndsCancelsTheStart) {
    engine::frames(rt, 2);
    follow->setEnabled(false);
    // Far longer than the wait, so a start that had not been cancelled would show as following
    // below.
    engine::seconds(rt, 1);
    follow->setEnabled(true);
    engine::frames(rt, 1);
    EXPECT_FALSE(follow->following());
}

// The camera turns the short way round: from 359° to 1° through 0°, never back through the circle.
TEST_F(CameraTest, AYawPassingFrom359To1TurnsTheCameraTheShortWay) {
    follow->originAngle = vec3(0);
    runner->transform().setEulerAngles(vec3(0, 359, 0));
    camera->transform().setEulerAngles(vec3(0, 359, 0));
    engine::seconds(rt, 1);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 359, 0.5f);
    runner->transform().setEulerAngles(vec3(0, 1, 0));
    float furthest = 0;  // from the straight ahead, either way
    for (int i = 0; i < 150; ++i) {
        engine::frames(rt, 1);
        // The remainder maps 359 to -1 and 1 to 1, so the short way stays within one degree of
        // zero, while the long way would pass 180.
        furthest = std::max(furthest, std::abs(std::remainder(camera->transform().eulerAngles().y, 360.f)));
    }
    EXPECT_LE(furthest, 1.01f);
    EXPECT_NEAR(std::remainder(camera->transform().eulerAngles().y, 360.f), 1, 0.5f);
}

TEST_F(CameraTest, AFixedShotHoldsThenFollowingIsAllowedAgain) {
    engine::seconds(rt, 0.2f);
    follow->SetPointAngle(vec3(3, 3, 3), vec3(0, 90, 0), 0.5f, 1);
    // At 0.4 s the shot of 0.5 s still holds, and the camera stands exactly on the point with no
    // smoothing. The next wait ends at 0.6 s, when following has moved it.
    engine::seconds(rt, 0.4f);
    EXPECT_EQ(cam(), vec3(3, 3, 3));
    EXPECT_FLOAT_EQ(follow->timeFollow, 1);
    engine::seconds(rt, 0.2f);
    EXPECT_NE(cam(), vec3(3, 3, 3));
    // The shot leaves timeFollow at 1; this call brings it back to 0.25.
    follow->ResetTimeFollow();
    EXPECT_FLOAT_EQ(follow->timeFollow, 0.25f);
}

TEST(CameraWithoutTarget, WaitsWithoutMoving) {
    engine::Runtime rt;
    auto& camera = rt.createObject("Main Camera");
    camera.addComponent<UnicornCameraController>();
    // One second is well past the wait, so the missing target is met while following would be due.
    engine::seconds(rt, 1);
    EXPECT_EQ(camera.transform().position(), vec3(0));
}

}  // namespace
