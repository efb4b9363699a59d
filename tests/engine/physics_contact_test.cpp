#include "physics_fixture.h"

namespace physics_test {
namespace {

using PhysicsContacts = PhysicsScene;

TEST_F(PhysicsContacts, CapsuleDroppedOnBoxTouchesOnceAndRestsOnIt) {
    box("Ground", vec3(0, -0.5f, 0), vec3(4, 1, 4));
    Rigidbody& body = capsuleBody("Runner", vec3(0, 2, 0));
    auto& seen = body.gameObject().addComponent<Recorder>();
    seen.events.clear();
    step(150);
    EXPECT_EQ(seen.events, std::vector<std::string>{"collision Ground"});
    EXPECT_NEAR(body.transform().position().y, 0, 0.03f);
    EXPECT_NEAR(body.velocity().y, 0, 0.05f);
    ASSERT_EQ(seen.collisions.size(), 1u);
    const Collision& hit = seen.collisions[0];
    EXPECT_GT(hit.relativeVelocity.y, 5.0f) << "the ground rushes up at the falling capsule";
    ASSERT_GT(hit.contactCount, 0);
    EXPECT_NEAR(hit.contact(0).normal.y, 1, 1e-3f);
    EXPECT_NEAR(hit.contact(0).point.y, 0, 0.05f);
}

TEST_F(PhysicsContacts, BothObjectsHearOfTheContact) {
    BoxCollider& ground = box("Ground", vec3(0, -0.5f, 0), vec3(4, 1, 4));
    auto& groundSeen = ground.gameObject().addComponent<Recorder>();
    capsuleBody("Runner", vec3(0, 0.5f, 0));
    step(50);
    EXPECT_EQ(groundSeen.events, std::vector<std::string>{"collision Runner"});
    ASSERT_EQ(groundSeen.collisions.size(), 1u);
    EXPECT_NEAR(groundSeen.collisions[0].contact(0).normal.y, -1, 1e-3f);
    EXPECT_EQ(groundSeen.collisions[0].rigidbody, groundSeen.collisions[0].gameObject->getComponent<Rigidbody>());
}

// The runner is placed directly every frame and passes through a trigger on the track.
TEST_F(PhysicsContacts, TriggerEnterAndExitOnceWhenPassingThrough) {
    BoxCollider& gate = box("Gate", vec3(0, 0.5f, 5), vec3(2, 2, 0.5f), true);
    auto& gateSeen = gate.gameObject().addComponent<Recorder>();
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0), false);
    auto& seen = body.gameObject().addComponent<Recorder>();
    for (int i = 0; i < 100; ++i) {
        body.transform().setPosition(vec3(0, 0, 0.1f * float(i)));
        step();
    }
    EXPECT_EQ(seen.events, (std::vector<std::string>{"enter Gate", "exit Gate"}));
    EXPECT_EQ(gateSeen.events, (std::vector<std::string>{"enter Runner", "exit Runner"}));
}

// A trigger riding on a kinematic body carried by the runner, grazing the runner's capsule, as the
// game's flanks do; and a wall the runner walks into, told apart from it once they touch.
TEST_F(PhysicsContacts, CollidersToldToIgnoreEachOtherNeverMeet) {
    Rigidbody& runner = capsuleBody("Runner", vec3(0, 0, 0), false);
    auto& runnerSeen = runner.gameObject().addComponent<Recorder>();
    GameObject& sides = rt.createObject("Sides", &runner.transform());
    sides.addComponent<Rigidbody>().setIsKinematic(true);
    BoxCollider& flank = box("Flank", vec3(0.3f, 0.5f, 0), vec3(0.2f, 0.6f, 0.6f), true, &sides.transform());
    auto& flankSeen = flank.gameObject().addComponent<Recorder>();
    BoxCollider& wall = box("Wall", vec3(0, 0.5f, 0.3f), vec3(2, 2, 0.2f));
    world.ignoreCollision(*runner.gameObject().getComponent<CapsuleCollider>(), flank);
    step(5);
    EXPECT_EQ(flankSeen.count("enter Runner"), 0);
    EXPECT_EQ(runnerSeen.count("enter Flank"), 0);
    EXPECT_EQ(flankSeen.count("enter Wall"), 1) << "the flank meets everything else";

    // Told once they touch: the pair ends, and the runner walks on through the wall.
    ASSERT_EQ(runnerSeen.count("collision Wall"), 1);
    world.ignoreCollision(wall, *runner.gameObject().getComponent<CapsuleCollider>());
    runner.setVelocity(vec3(0, 0, 1));
    step(50);
    EXPECT_GT(runner.transform().position().z, 0.5f) << "a wall still met holds the capsule back before z -0.05";
}

// The track slides under a runner that stays put, with and without the track as moving frame.
class MovingTrack : public PhysicsScene, public ::testing::WithParamInterface<bool> {};

TEST_P(MovingTrack, StaticTriggerOnAMovingParentIsEnteredByABodyAtRest) {
    GameObject& track = rt.createObject("Track");
    if (GetParam()) world.setMovingFrame(&track.transform());
    GameObject& patch = rt.createObject("Patch", &track.transform());
    patch.transform().setLocalPosition(vec3(0, 0, 20));
    box("Ground", vec3(0, -0.5f, 20), vec3(4, 1, 60), false, &patch.transform());
    box("Coin", vec3(0, 0.5f, 30), vec3(0.5f, 0.5f, 0.5f), true, &patch.transform());
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0));
    auto& seen = body.gameObject().addComponent<Recorder>();
    step(100);  // settles, and Bullet would put it to sleep
    EXPECT_EQ(seen.events, std::vector<std::string>{"collision Ground"});
    for (int i = 0; i < 200; ++i) {
        track.transform().translate(vec3(0, 0, -0.25f));
        step();
    }
    EXPECT_EQ(seen.events, (std::vector<std::string>{"collision Ground", "enter Coin", "exit Coin"}));
    EXPECT_NEAR(body.transform().position().z, 0, 1e-3f);
    EXPECT_NEAR(body.transform().position().y, 0, 0.03f);
}

// Colliders that move on their own: a hurdle running toward the runner along its patch, and a coin
// pulled off the track (detached from it) that flies to the runner.
TEST_P(MovingTrack, CollidersMovingOnTheirOwnAreMet) {
    GameObject& track = rt.createObject("Track");
    if (GetParam()) world.setMovingFrame(&track.transform());
    BoxCollider& hurdle = box("Hurdle", vec3(0, 0.5f, 10), vec3(2, 1, 0.2f), true, &track.transform());
    BoxCollider& coin = box("Coin", vec3(5, 0.5f, 20), vec3(0.3f, 0.3f, 0.3f), true, &track.transform());
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0), false);
    auto& seen = body.gameObject().addComponent<Recorder>();
    for (int i = 0; i < 60; ++i) {
        track.transform().translate(vec3(0, 0, -0.1f));
        hurdle.transform().translate(vec3(0, 0, -0.1f));
        step();
    }
    EXPECT_EQ(seen.events, (std::vector<std::string>{"enter Hurdle", "exit Hurdle"}));
    coin.transform().setParent(nullptr);
    for (int i = 0; i < 40; ++i) {
        track.transform().translate(vec3(0, 0, -0.1f));
        const vec3 p = coin.transform().position();
        coin.transform().setPosition(p + (vec3(0, 0.5f, 0) - p) * 0.2f);
        step();
    }
    EXPECT_EQ(seen.count("enter Coin"), 1);
    coin.transform().setParent(&track.transform());
    coin.transform().setLocalPosition(vec3(5, 0.5f, 0));
    step();
    EXPECT_EQ(seen.count("exit Coin"), 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, MovingTrack, ::testing::Bool());

// Disabling the collider, or deactivating either object, while inside ends the overlap silently;
// coming back while still inside enters again.
struct Silence {
    const char* name;
    void (*leave)(Collider& trigger, Rigidbody& body);
    void (*back)(Collider& trigger, Rigidbody& body);
};

class SilentEnd : public PhysicsScene, public ::testing::WithParamInterface<Silence> {};

TEST_P(SilentEnd, LeavingMidOverlapGivesNoExit) {
    BoxCollider& zone = box("Zone", vec3(0, 0.5f, 0), vec3(2, 2, 2), true);
    auto& zoneSeen = zone.gameObject().addComponent<Recorder>();
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0), false);
    auto& seen = body.gameObject().addComponent<Recorder>();
    step(3);
    EXPECT_EQ(seen.events, std::vector<std::string>{"enter Zone"});
    GetParam().leave(zone, body);
    step(5);
    GetParam().back(zone, body);
    step(3);
    EXPECT_EQ(seen.count("exit Zone"), 0);
    EXPECT_EQ(zoneSeen.count("exit Runner"), 0);
    EXPECT_EQ(seen.count("enter Zone"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SilentEnd,
    ::testing::Values(Silence{"DisableTrigger", [](Collider& t, Rigidbody&) { t.setEnabled(false); },
                              [](Collider& t, Rigidbody&) { t.setEnabled(true); }},
                      Silence{"DeactivateTrigger", [](Collider& t, Rigidbody&) { t.gameObject().setActive(false); },
                              [](Collider& t, Rigidbody&) { t.gameObject().setActive(true); }},
                      Silence{"DisableBodyCollider",
                              [](Collider&, Rigidbody& b) { b.gameObject().getComponent<Collider>()->setEnabled(false); },
                              [](Collider&, Rigidbody& b) { b.gameObject().getComponent<Collider>()->setEnabled(true); }},
                      Silence{"DeactivateBody", [](Collider&, Rigidbody& b) { b.gameObject().setActive(false); },
                              [](Collider&, Rigidbody& b) { b.gameObject().setActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A pickup deactivates itself from inside the callback: no exit, no crash, later callbacks go on.
struct Pickup : Component {
    int taken = 0;
    void OnTriggerEnter(Collider&) override {
        ++taken;
        gameObject().setActive(false);
    }
    void OnTriggerExit(Collider&) override { ADD_FAILURE() << "a deactivated pickup hears no exit"; }
};

TEST_F(PhysicsContacts, PickupDeactivatedInItsCallbackEndsQuietly) {
    BoxCollider& coin = box("Coin", vec3(0, 0.5f, 0), vec3(1, 1, 1), true);
    auto& pickup = coin.gameObject().addComponent<Pickup>();
    box("Other", vec3(0, 0.5f, 0), vec3(1, 1, 1), true);
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0), false);
    auto& seen = body.gameObject().addComponent<Recorder>();
    step(5);
    EXPECT_EQ(pickup.taken, 1);
    EXPECT_EQ(seen.events, std::vector<std::string>{"enter Other"}) << "the coin was gone before the runner heard of it";
}

// The runner's trigger sits on a child object: it moves with the body, meets static triggers and
// solids, and its callbacks reach both the child and the body's object.
TEST_F(PhysicsContacts, TriggerOnABodysChildReportsToChildAndBody) {
    box("Hurdle", vec3(0, 0.5f, 3), vec3(2, 1, 0.2f), true);
    box("Wall", vec3(3, 0.5f, 0), vec3(0.2f, 1, 2));
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0), false);
    auto& bodySeen = body.gameObject().addComponent<Recorder>();
    GameObject& sensor = rt.createObject("Sensor", &body.transform());
    auto& sphere = sensor.addComponent<SphereCollider>();
    sphere.setRadius(0.5f);
    sphere.setIsTrigger(true);
    auto& sensorSeen = sensor.addComponent<Recorder>();
    for (int i = 0; i <= 30; ++i) {
        body.transform().setPosition(vec3(0, 0, 0.1f * float(i)));
        step();
    }
    EXPECT_EQ(sensorSeen.events, std::vector<std::string>{"enter Hurdle"});
    // Once through the capsule, once through the sensor.
    EXPECT_EQ(bodySeen.count("enter Hurdle"), 2);
    body.transform().setPosition(vec3(2.6f, 0, 0));
    step(2);
    EXPECT_EQ(sensorSeen.count("enter Wall"), 1) << "a body's trigger reports static solids too";
    EXPECT_EQ(sensor.getComponent<SphereCollider>()->attachedRigidbody(), &body);
}

// Copies of a template collide where they are put, each on its own; the template takes no part.
TEST_F(PhysicsContacts, CopiesOfATemplateCollideOnTheirOwn) {
    box("Ground", vec3(0, -0.5f, 0), vec3(20, 1, 4));
    GameObject& prefab = capsuleBody("Ball", vec3(0, 3, 0)).gameObject();
    prefab.getComponent<CapsuleCollider>()->setHeight(0);
    prefab.setActive(false);
    GameObject& a = rt.instantiate(prefab);
    GameObject& b = rt.instantiate(prefab);
    a.setActive(true);
    b.setActive(true);
    a.transform().setPosition(vec3(-5, 3, 0));
    b.transform().setPosition(vec3(5, 1, 0));
    step(100);
    // Height 0 leaves a ball of radius 0.25 around the centre 0.5 above the object.
    EXPECT_NEAR(a.transform().position().y, -0.25f, 0.03f);
    EXPECT_NEAR(b.transform().position().y, -0.25f, 0.03f);
    EXPECT_FLOAT_EQ(prefab.transform().position().y, 3);
    EXPECT_NE(a.getComponent<CapsuleCollider>()->attachedRigidbody(), b.getComponent<Rigidbody>());
}

// Without its body a collider stays where it is, as a static one.
TEST_F(PhysicsContacts, DisablingTheBodyLeavesItsCollidersStatic) {
    Rigidbody& body = capsuleBody("Post", vec3(0, 0, 0));
    body.setEnabled(false);
    step(20);
    EXPECT_FLOAT_EQ(body.transform().position().y, 0);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(vec3(0, 5, 0), vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    body.setEnabled(true);
    step(20);
    EXPECT_LT(body.transform().position().y, -0.5f);
}

// Two static colliders never report each other, trigger or not.
TEST_F(PhysicsContacts, StaticCollidersIgnoreEachOther) {
    auto& a = box("A", vec3(0, 0, 0), vec3(2, 2, 2), true).gameObject().addComponent<Recorder>();
    auto& b = box("B", vec3(0.5f, 0, 0), vec3(2, 2, 2)).gameObject().addComponent<Recorder>();
    step(5);
    EXPECT_TRUE(a.events.empty());
    EXPECT_TRUE(b.events.empty());
}

}  // namespace
}  // namespace physics_test
