/*
 * Checks what rays and sphere overlaps find in the world, how collider bounds follow size, scale
 * and rotation, and how layers and triggers filter the hits. The fixture's scene hangs below a
 * track that has already been moved, and the parameterised tests run once with the track as the
 * world's moving frame and once without, expecting the same world coordinates. Many checks follow
 * a change with no step between, so queries must see the change at once.
 */
#include "physics_fixture.h"

#include "platform/engine/physics/layers.h"

namespace physics_test {
namespace {

// Queries give the same answers whether or not the track is the moving frame, wherever it stands.
class PhysicsQuery : public PhysicsScene, public ::testing::WithParamInterface<bool> {
protected:
    GameObject& track = rt.createObject("Track");
    void SetUp() override {
        if (GetParam()) world.setMovingFrame(&track.transform());
        // Moved before any box exists, so a box at world z 0 has local z 37.5 and an answer given
        // in the track's space would show up as wrong.
        track.transform().setPosition(vec3(0, 0, -37.5f));
        step();
    }
    // A box placed in world coordinates below the track.
    BoxCollider& trackBox(const std::string& name, vec3 worldPosition, vec3 size, bool trigger = false) {
        BoxCollider& b = box(name, vec3(0), size, trigger, &track.transform());
        b.transform().setPosition(worldPosition);
        return b;
    }
};

TEST_P(PhysicsQuery, RayCastDownReportsPointDistanceAndObject) {
    trackBox("Ground", vec3(0, -0.5f, 0), vec3(4, 1, 4));
    trackBox("Roof", vec3(0, 5, 0), vec3(4, 1, 4));
    RaycastHit hit;
    // The direction has length 3 on purpose of the distance check: the hit must report 2 in world
    // units, not 2 / 3.
    ASSERT_TRUE(world.raycast(vec3(0.5f, 2, 0.25f), vec3(0, -3, 0), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.point.z, 0.25f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    EXPECT_FALSE(world.raycast(vec3(0, 2, 0), vec3(0, -1, 0), 1.5f)) << "the ground lies beyond the limit";
    EXPECT_FALSE(world.raycast(vec3(10, 2, 0), vec3(0, -1, 0))) << "nothing below";
    EXPECT_FALSE(world.raycast(vec3(0, 2, 0), vec3(0, 0, 0))) << "no direction";
    ASSERT_TRUE(world.raycast(vec3(0, 0.01f, 0.5f), vec3(0, -1, 0), hit, kInfinity));
    EXPECT_NEAR(hit.distance, 0.01f, 1e-3f) << "a ray from just above the surface meets it";

    // The track slides on; a ray from inside the roof does not report the roof.
    track.transform().translate(vec3(0, 0, -1000));
    trackBox("Far", vec3(0, -2000, 0), vec3(4, 1, 4));
    ASSERT_TRUE(world.raycast(vec3(0, 5, -1000), vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    // The ground has gone to z -1000 with the track, which leaves only Far below this point. Its
    // top is at -1999.5, so the distance from y -1 is 1998.5.
    ASSERT_TRUE(world.raycast(vec3(0, -1, 0), vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Far") << "no length limit";
    EXPECT_NEAR(hit.distance, 1998.5f, 0.01f);
}

TEST_P(PhysicsQuery, RayCastHonoursLayersAndTriggers) {
    Layers::setLayerName(8, "TKR-Hero");
    trackBox("Ground", vec3(0, -0.5f, 0), vec3(4, 1, 4));
    trackBox("Coin", vec3(0, 1, 0), vec3(1, 1, 1), true);
    trackBox("Hero", vec3(0, 3, 0), vec3(1, 1, 1)).gameObject().setLayer(Layers::nameToLayer("TKR-Hero"));
    trackBox("Ignored", vec3(0, 5, 0), vec3(1, 1, 1)).gameObject().setLayer(kIgnoreRaycastLayer);
    // The ray comes down from y 10 past Ignored (5), Hero (3), Coin (1) and Ground. Each case
    // takes more of the upper boxes out: the default mask passes Ignored, removing the hero's
    // layer uncovers the coin, and leaving triggers out uncovers the ground. UseGlobal follows
    // queriesHitTriggers, while Ignore and Collide override it, as the fourth and sixth cases
    // show.
    struct Case {
        LayerMask mask;
        QueryTriggerInteraction triggers;
        bool hitTriggersGlobally;
        const char* expected;
    } cases[] = {
        {kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "Hero"},
        {kAllLayers, QueryTriggerInteraction::UseGlobal, true, "Ignored"},
        {kDefaultRaycastLayers & ~Layers::getMask("TKR-Hero"), QueryTriggerInteraction::UseGlobal, true, "Coin"},
        {kDefaultRaycastLayers & ~Layers::getMask("TKR-Hero"), QueryTriggerInteraction::Ignore, true, "Ground"},
        {kDefaultRaycastLayers & ~Layers::getMask("TKR-Hero"), QueryTriggerInteraction::UseGlobal, false, "Ground"},
        {kDefaultRaycastLayers & ~Layers::getMask("TKR-Hero"), QueryTriggerInteraction::Collide, false, "Coin"},
        {Layers::getMask("Water"), QueryTriggerInteraction::UseGlobal, true, nullptr},
    };
    for (const Case& c : cases) {
        world.queriesHitTriggers = c.hitTriggersGlobally;
        RaycastHit hit;
        const bool found = world.raycast(vec3(0, 10, 0), vec3(0, -1, 0), hit, kInfinity, c.mask, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr) << (c.expected ? c.expected : "nothing");
        // A wrong found is already reported above; the guard keeps a null name out of the
        // comparison.
        if (found && c.expected) {
            EXPECT_EQ(hit.gameObject()->name(), c.expected);
        }
    }
}

TEST_P(PhysicsQuery, SphereOverlapListsExactlyTheCollidersInside) {
    // Around a sphere of radius 2 at the origin.
    trackBox("Inside", vec3(0, 0, 0), vec3(1, 1, 1));
    // Half a box is 0.5, so this one starts at x 1.9, inside the radius of 2, and Beyond starts at
    // 2.1. CornerOut comes nearest at (1.5, 1.5), a distance of 2.12. The ball reaches in to z
    // 1.9.
    trackBox("Touching", vec3(2.4f, 0, 0), vec3(1, 1, 1), true);
    trackBox("Beyond", vec3(2.6f, 0, 0), vec3(1, 1, 1));
    trackBox("CornerOut", vec3(2, 2, 0), vec3(1, 1, 1));  // its box of bounds overlaps, the box does not
    GameObject& ball = rt.createObject("Ball", &track.transform());
    ball.transform().setPosition(vec3(0, 0, 3.4f));
    ball.addComponent<SphereCollider>().setRadius(1.5f);
    Rigidbody& body = capsuleBody("Body", vec3(0, -3, 0), false);  // capsule reaches from y -3 to -2
    step();
    std::vector<Collider*> found;
    auto names = [&] {
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->gameObject().name());
        return n;
    };
    world.overlapSphere(vec3(0, 0, 0), 2, found);
    // The body's top lies at exactly distance 2, so touching counts. The names are expected in the
    // order the colliders were created.
    EXPECT_EQ(names(), (std::vector<std::string>{"Inside", "Touching", "Ball", "Body"}));
    world.overlapSphere(vec3(0, 0, 0), 2, found, kAllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(names(), (std::vector<std::string>{"Inside", "Ball", "Body"}));
    body.transform().setPosition(vec3(0, -3.1f, 0));
    world.overlapSphere(vec3(0, 0, 0), 2, found);
    EXPECT_EQ(names(), (std::vector<std::string>{"Inside", "Touching", "Ball"}));
    world.overlapSphere(vec3(0, 0, 0), -1, found);
    EXPECT_TRUE(found.empty());
}

// The runner's capsule shrinks for a slide (height 0: a sphere) and grows back.
TEST_P(PhysicsQuery, CapsuleCentreAndHeightChangeAtRunTime) {
    Rigidbody& body = capsuleBody("Runner", vec3(0, 0, 0), false);
    auto& capsule = *body.gameObject().getComponent<CapsuleCollider>();
    auto top = [&] {
        RaycastHit hit;
        return world.raycast(vec3(0, 5, 0), vec3(0, -1, 0), hit) ? hit.point.y : -1.0f;
    };
    EXPECT_NEAR(top(), 1, 1e-3f);
    capsule.setCenter(vec3(0, 0.2f, 0));
    capsule.setHeight(0);
    // With height 0 the radius still counts: a sphere of 0.25 around y 0.2 has its top at 0.45.
    EXPECT_NEAR(top(), 0.45f, 1e-3f);
    EXPECT_NEAR(capsule.bounds().extents.y, 0.25f, 1e-5f);
    step(3);
    capsule.setCenter(vec3(0, 0.5f, 0));
    capsule.setHeight(1);
    EXPECT_NEAR(top(), 1, 1e-3f);
    // Direction 2 lays the capsule along z, so its top is the centre plus the radius, 0.5 + 0.25,
    // and half its height becomes the extent in z.
    capsule.setDirection(2);
    EXPECT_NEAR(top(), 0.75f, 1e-3f);
    EXPECT_NEAR(capsule.bounds().extents.z, 0.5f, 1e-5f);
}

TEST_P(PhysicsQuery, BoundsAndClosestPoint) {
    BoxCollider& b = trackBox("Hurdle", vec3(1, 0.5f, 4), vec3(2, 1, 0.5f), true);
    b.transform().setLocalScale(vec3(1, 2, 1));
    b.setCenter(vec3(0, 0.25f, 0));
    const Bounds bounds = b.bounds();
    // The scale acts on the centre offset as well as the size: 0.5 + 0.25 * 2 = 1, and a height of
    // 1 * 2 gives an extent of 1.
    EXPECT_NEAR(bounds.center.y, 1, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 1, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 1, 1e-5f);
    EXPECT_NEAR(bounds.extents.z, 0.25f, 1e-5f);
    const vec3 p = b.closestPointOnBounds(vec3(0, 0.5f, 0));
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    EXPECT_NEAR(p.z, 3.75f, 1e-4f);
    b.transform().setRotation(eulerToQuat(vec3(0, 90, 0)));
    EXPECT_NEAR(b.bounds().extents.x, 0.25f, 1e-5f);
    EXPECT_NEAR(b.bounds().extents.z, 1, 1e-5f);
    // The scaled, turned box is where the world finds it too.
    RaycastHit hit;
    // z 4.9 is inside only after the turn, when the box reaches from z 3 to 5; unturned it ended
    // at 4.25.
    ASSERT_TRUE(world.raycast(vec3(1, 5, 4.9f), vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Frames, PhysicsQuery, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MovingFrame" : "WorldFrame"; });

TEST(PhysicsLayers, NamesAndBadNumbers) {
    LogCapture logs;
    Layers::setLayerName(9, "Coins");
    EXPECT_EQ(Layers::nameToLayer("Coins"), 9);
    EXPECT_EQ(Layers::layerToName(9), "Coins");
    EXPECT_EQ(Layers::nameToLayer("Default"), 0);
    EXPECT_EQ(Layers::nameToLayer("Nope"), -1);
    // An unknown name adds no bit, although nameToLayer gives -1 for it.
    EXPECT_EQ(Layers::getMask("Default", "Coins", "Nope"), (1u << 0) | (1u << 9));
    Layers::setLayerName(40, "Bad");
    EXPECT_EQ(Layers::layerToName(40), "");
    EXPECT_TRUE(logs.contains("Layer 40 does not exist"));
}

}  // namespace
}  // namespace physics_test
