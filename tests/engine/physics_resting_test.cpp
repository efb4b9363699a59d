// The runner on the sliding track: resting, sliding and pushed into the ground it stays in one
// contact with each piece of ground it stands on; only leaving the ground gives a new landing.

#include "physics_fixture.h"

namespace physics_test {
namespace {

constexpr int kBoxes = 12;
constexpr float kBoxLength = 10;
constexpr float kSlidePerStep = 0.2f;

// A row of ground boxes on patches of the track, with and without the track as moving frame, and a
// capsule body shaped like the runner standing on the first one.
class RestingRunner : public PhysicsScene, public ::testing::WithParamInterface<bool> {
protected:
    GameObject& track = rt.createObject("Track");
    CapsuleCollider* capsule = nullptr;
    Rigidbody* body = nullptr;
    Recorder* seen = nullptr;

    void SetUp() override {
        if (GetParam()) world.setMovingFrame(&track.transform());
        for (int i = 0; i < kBoxes; ++i) {
            GameObject& patch = rt.createObject("Patch", &track.transform());
            patch.transform().setLocalPosition(vec3(0, 0, kBoxLength * float(i)));
            box("Ground" + std::to_string(i), vec3(0, -0.5f, kBoxLength * (float(i) + 0.5f)), vec3(6, 1, kBoxLength),
                false, &patch.transform());
        }
        GameObject& runner = rt.createObject("Runner");
        runner.transform().setPosition(vec3(0, 0, 1));
        capsule = &runner.addComponent<CapsuleCollider>();
        stand();
        body = &runner.addComponent<Rigidbody>();
        body->setConstraints(RigidbodyConstraints::FreezeRotation);
        body->setInterpolation(RigidbodyInterpolation::Interpolate);
        seen = &runner.addComponent<Recorder>();
    }

    // The runner's two shapes: standing, and ducked into a ball for a slide (its bottom a little in
    // the ground, so the ground pushes it up and it stands a little above it when it grows back).
    void stand() {
        capsule->setRadius(0.3f);
        capsule->setHeight(0.7f);
        capsule->setCenter(vec3(0, 0.35f, 0));
    }
    void duck() {
        capsule->setHeight(0);
        capsule->setCenter(vec3(0, 0.2f, 0));
    }
    void pushDown(float speed) {
        body->setVelocity(vec3(0));
        body->addForce(vec3(0, -speed, 0), ForceMode::VelocityChange);
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            track.transform().translate(vec3(0, 0, -kSlidePerStep));
            step();
        }
    }
    // The ground boxes passed under the runner so far, in order: each was touched once.
    std::vector<std::string> groundTouched(int boxesPassed) const {
        std::vector<std::string> names;
        for (int i = 0; i < boxesPassed; ++i) names.push_back("collision Ground" + std::to_string(i));
        return names;
    }
    int boxUnderRunner() const {
        const float along = body->transform().position().z - track.transform().position().z;
        return int(along / kBoxLength);
    }
};

TEST_P(RestingRunner, SlidingAndPushedDownItTouchesEachBoxOnce) {
    for (int slide = 0; slide < 11; ++slide) {
        run(10);
        duck();
        pushDown(8);
        run(20);
        stand();
        pushDown(7.6f);
        run(10);
    }
    const int passed = boxUnderRunner() + 1;
    ASSERT_GE(passed, 8);
    EXPECT_EQ(seen->events, groundTouched(passed));
    EXPECT_NEAR(body->transform().position().y, 0, 0.06f);

    // A jump (the track holding still) leaves the ground for a while: landing is a new contact, once.
    body->addForce(vec3(0, 4, 0), ForceMode::VelocityChange);
    step(10);
    EXPECT_GT(body->transform().position().y, 0.5f);
    step(60);
    std::vector<std::string> expected = groundTouched(passed);
    expected.push_back(expected.back());
    EXPECT_EQ(seen->events, expected);
    EXPECT_NEAR(body->transform().position().y, 0, 0.06f);
}

// Lifted clear of the ground and put back: a step or two away is the same contact, a real hop is a
// new one.
TEST_P(RestingRunner, OnlyARealHopLandsAgain) {
    body->setUseGravity(false);
    step(5);
    ASSERT_EQ(seen->events, std::vector<std::string>{"collision Ground0"});
    struct Case {
        int stepsAway;
        int enters;  // new enters once back on the ground
    };
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{8, 1}, Case{30, 1}}) {
        SCOPED_TRACE(c.stepsAway);
        seen->events.clear();
        body->transform().setPosition(vec3(0, 0.5f, 1));
        step(c.stepsAway);
        body->transform().setPosition(vec3(0, 0, 1));
        step(5);
        EXPECT_EQ(seen->count("collision Ground0"), c.enters);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, RestingRunner, ::testing::Bool());

}  // namespace
}  // namespace physics_test
