/*
 * Checks how a Rigidbody moves under gravity, forces, sleep, frozen axes, interpolation, direct
 * placement and bad input. The tests build bodies with the fixture's helpers, advance time in
 * steps of 0.02 s and compare the result with values that follow from simple mechanics. Some
 * writes are read back before the next step, so the order of writes, steps and checks is part of
 * what is tested.
 */
#include "physics_fixture.h"

#include <limits>

namespace physics_test {
namespace {

using PhysicsBody = PhysicsScene;

TEST_F(PhysicsBody, GravityOffKeepsItsHeightAndOnItFalls) {
    Rigidbody& floating = capsuleBody("Floating", vec3(0, 3, 0), false);
    Rigidbody& falling = capsuleBody("Falling", vec3(5, 3, 0), true);
    step(50);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 3);
    EXPECT_FLOAT_EQ(floating.velocity().y, 0);
    // 50 steps of 0.02 s make one second, so the speed is 9.81. The formula below gives a drop of
    // 4.905, but adding up steps whose velocity is updated first gives 9.81 * 0.0004 * 1275, about
    // 5.0; the tolerance of 0.15 leaves room for that.
    EXPECT_NEAR(falling.velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(falling.transform().position().y, 3 - 0.5f * 9.81f, 0.15f);
}

class VelocityChange : public PhysicsScene, public ::testing::WithParamInterface<float> {};

TEST_P(VelocityChange, IgnoresMass) {
    Rigidbody& body = capsuleBody("Runner", vec3(0, 10, 0), false);
    body.setMass(GetParam());
    step();
    body.addForce(vec3(0, -7, 0), ForceMode::VelocityChange);
    // Read before any further step: this mode changes the velocity within the call. With gravity
    // off nothing alters it afterwards, so ten steps carry the body 1.4 down, whatever its mass.
    EXPECT_FLOAT_EQ(body.velocity().y, -7);
    step(10);
    EXPECT_FLOAT_EQ(body.velocity().y, -7);
    EXPECT_NEAR(body.transform().position().y, 10 - 7 * 0.2f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Masses, VelocityChange, ::testing::Values(0.1f, 1.0f, 75.0f));

TEST_F(PhysicsBody, ForceModesScaleByMassAndStep) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of a push of 10 on a mass of 2
    } cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
                 {ForceMode::Acceleration, 10 * 0.02f},
                 {ForceMode::Impulse, 10 / 2.0f},
                 {ForceMode::VelocityChange, 10}};
    float x = 0;
    for (const Case& c : cases) {
        // Bodies from earlier cases stay in the scene and drift along x, so each new one starts 5
        // further on.
        Rigidbody& body = capsuleBody("Body", vec3(x += 5, 0, 0), false);
        body.setMass(2);
        step();
        body.addForce(vec3(10, 0, 0), c.mode);
        step();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << int(c.mode);
    }
}

TEST_F(PhysicsBody, SleepHoldsItAndWakeLetsItFall) {
    Rigidbody& body = capsuleBody("Runner", vec3(0, 5, 0));
    step();
    body.sleep();
    EXPECT_TRUE(body.isSleeping());
    EXPECT_EQ(body.velocity(), vec3(0));
    // Taken after sleep(), because the step before it already let the body fall a little.
    const float y = body.transform().position().y;
    step(20);
    EXPECT_TRUE(body.isSleeping());
    EXPECT_FLOAT_EQ(body.transform().position().y, y);
    body.wakeUp();
    EXPECT_FALSE(body.isSleeping());
    step(20);
    EXPECT_LT(body.transform().position().y, y - 0.5f);
}

TEST_F(PhysicsBody, ComesToRestAndFallsAsleepOnItsOwn) {
    box("Ground", vec3(0, -0.5f, 0), vec3(4, 1, 4));
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0.5f, 0));
    step(300);
    EXPECT_TRUE(body.isSleeping());
    body.transform().setPosition(vec3(0, 2, 0));  // placing it wakes it
    step();
    EXPECT_FALSE(body.isSleeping());
}

// A box body lands on an edge, off its centre of mass: with rotations frozen it stays upright.
TEST_F(PhysicsBody, FrozenRotationsStayFrozenUnderContact) {
    box("Ledge", vec3(-1, -0.5f, 0), vec3(2, 1, 2));
    for (bool frozen : {false, true}) {
        GameObject& go = rt.createObject(frozen ? "Frozen" : "Free");
        // The centre of mass at x 0.2 lies beyond the ledge's edge at x 0, while the box still
        // overlaps the ledge from x -0.3. The landing therefore turns a body that is free to turn.
        go.transform().setPosition(vec3(frozen ? 0.2f : 0.2f, 1, frozen ? 5 : 0));
        if (frozen) box("Ledge2", vec3(-1, -0.5f, 5), vec3(2, 1, 2));
        go.addComponent<BoxCollider>().setSize(vec3(1, 1, 1));
        auto& body = go.addComponent<Rigidbody>();
        if (frozen) body.setConstraints(RigidbodyConstraints::FreezeRotation);
    }
    step(100);
    const quat free = rt.find("Free")->transform().rotation();
    const quat frozen = rt.find("Frozen")->transform().rotation();
    // w is the cosine of half the turning angle, so a value below 0.999 means a turn of more than
    // about 5 degrees. A quaternion and its negative are the same rotation, hence the absolute
    // value.
    EXPECT_LT(std::abs(free.w), 0.999f) << "the free box tips over the edge";
    EXPECT_EQ(frozen, quat(1, 0, 0, 0));
    EXPECT_EQ(rt.find("Frozen")->getComponent<Rigidbody>()->angularVelocity(), vec3(0));
}

TEST_F(PhysicsBody, PositionConstraintsHoldAnAxis) {
    Rigidbody& body = capsuleBody("Runner", vec3(0, 5, 0));
    body.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body.setVelocity(vec3(1, -3, 0));
    step(10);
    EXPECT_FLOAT_EQ(body.transform().position().y, 5);
    EXPECT_NEAR(body.transform().position().x, 0.2f, 1e-4f);
}

// Writing the transform moves the body at once: queries see it there before any step, and the
// velocity it had is kept.
TEST_F(PhysicsBody, WritingThePositionMovesTheBodyAtOnce) {
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0), false);
    body.setVelocity(vec3(0, 0, 1));
    step();
    body.transform().setPosition(vec3(10, 0, 0));
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(vec3(10, 5, 0), vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    EXPECT_EQ(body.position(), vec3(10, 0, 0));
    step();
    // setPosition put z back to 0 after the first step, so only the second step's 1 * 0.02 shows.
    EXPECT_NEAR(body.transform().position().z, 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(body.velocity().z, 1);
}

TEST_F(PhysicsBody, InterpolationShowsTheBlendBetweenSteps) {
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0), false);
    body.setInterpolation(RigidbodyInterpolation::Interpolate);
    body.setVelocity(vec3(1, 0, 0));
    // rt.step is called directly because the test needs frames shorter than a physics step. This
    // frame runs one step, which leaves the last two poses at x 0 and 0.02.
    rt.step(0.02f);
    rt.step(0.01f);  // halfway to the next step: between the last two step poses
    EXPECT_NEAR(body.transform().position().x, 0.01f, 1e-4f);
    // The two half frames add up to a second step. The poses are now 0.02 and 0.04 with no time
    // left over, so the older one shows. With interpolation off, the next half frame shows the
    // latest pose, 0.04.
    rt.step(0.01f);
    EXPECT_NEAR(body.transform().position().x, 0.02f, 1e-4f);
    body.setInterpolation(RigidbodyInterpolation::None);
    rt.step(0.01f);
    EXPECT_NEAR(body.transform().position().x, 0.04f, 1e-4f);
}

TEST_F(PhysicsBody, SameInputsSameResults) {
    // Each run has a Runtime of its own, so nothing carries over. The comparison is exact and in
    // order: both the floats and the order in which the bodies are found must repeat.
    auto run = [] {
        Runtime rt;
        GameObject& ground = rt.createObject("Ground");
        ground.addComponent<BoxCollider>().setSize(vec3(10, 1, 10));
        std::vector<vec3> out;
        for (int i = 0; i < 5; ++i) {
            GameObject& go = rt.createObject("Box");
            go.transform().setPosition(vec3(0.3f * float(i), 1.0f + 1.1f * float(i), 0.1f * float(i)));
            go.addComponent<BoxCollider>();
            go.addComponent<Rigidbody>();
        }
        frames(rt, 200, 0.02f);
        std::vector<Rigidbody*> bodies;
        rt.findObjectsOfType(bodies);
        for (Rigidbody* b : bodies) out.push_back(b->transform().position());
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(PhysicsBody, BadSettingsAreRefusedWithALogLine) {
    LogCapture logs;
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0));
    body.setMass(-1);
    EXPECT_EQ(body.mass(), 1);
    body.gameObject().setActive(false);
    body.addForce(vec3(1, 0, 0));
    EXPECT_TRUE(logs.contains("mass must be above 0"));
    EXPECT_TRUE(logs.contains("AddForce on 'Runner' ignored"));
}


// A kinematic body goes where it is put: static triggers notice it, static solids neither push it
// nor report it. Made dynamic again it falls.
TEST_F(PhysicsBody, KinematicBodyMovesOnlyWhereItIsPut) {
    box("Ground", vec3(0, -0.5f, 0), vec3(20, 1, 4));
    box("Zone", vec3(4, 0.5f, 0), vec3(1, 1, 1), true);
    Rigidbody& body = capsuleBody("Lift", vec3(0, -0.3f, 0));
    body.setIsKinematic(true);
    auto& seen = body.gameObject().addComponent<Recorder>();
    body.addForce(vec3(0, 100, 0), ForceMode::VelocityChange);
    for (int i = 0; i <= 40; ++i) {
        body.transform().setPosition(vec3(0.1f * float(i), -0.3f, 0));
        step();
    }
    // The run ends at x 4, in the middle of Zone (x 3.5 to 4.5), so there is an enter and no exit.
    EXPECT_EQ(seen.events, std::vector<std::string>{"enter Zone"});
    EXPECT_FLOAT_EQ(body.transform().position().y, -0.3f) << "sunk into the ground, and left there";
    body.setIsKinematic(false);
    body.transform().setPosition(vec3(10, 3, 0));
    step(60);
    EXPECT_NEAR(body.transform().position().y, 0, 0.03f);
    EXPECT_EQ(seen.count("collision Ground"), 1);
}

// A body falling fast does not pass through thin ground in one step.
TEST_F(PhysicsBody, FastFallDoesNotTunnelThroughThinGround) {
    box("Ground", vec3(0, -0.05f, 0), vec3(4, 0.1f, 4));
    Rigidbody& body = capsuleBody("Runner", vec3(0, 3, 0));
    auto& seen = body.gameObject().addComponent<Recorder>();
    // At this speed one step covers 1.2, more than the capsule's height and the ground's thickness
    // together (1.1), so comparing only the poses at the ends of steps could miss the ground.
    body.addForce(vec3(0, -60, 0), ForceMode::VelocityChange);
    step(30);
    EXPECT_EQ(seen.events, std::vector<std::string>{"collision Ground"});
    EXPECT_NEAR(body.transform().position().y, 0, 0.05f);
}

TEST_F(PhysicsBody, NotANumberIsLoggedAndLeavesThingsInPlace) {
    LogCapture logs;
    BoxCollider& ground = box("Ground", vec3(0, -0.5f, 0), vec3(4, 1, 4));
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0), false);
    step();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ground.transform().setPosition(vec3(nan, 0, 0));
    body.transform().setPosition(vec3(0, nan, 0));
    step(3);
    EXPECT_TRUE(logs.contains("'Ground' has a position or rotation that is not a number"));
    EXPECT_TRUE(logs.contains("'Runner' has a position or rotation that is not a number"));
    RaycastHit hit;
    // The ray runs further from the runner's axis than its radius of 0.25, so it meets the ground,
    // which must still be where it was before the bad write.
    ASSERT_TRUE(world.raycast(vec3(1, 5, 1), vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    EXPECT_EQ(body.position(), vec3(0));
    body.transform().setPosition(vec3(0, 2, 0));
    step();
    EXPECT_EQ(body.position(), vec3(0, 2, 0));
}

}  // namespace
}  // namespace physics_test
