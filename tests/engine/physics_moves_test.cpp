#include "physics_fixture.h"

namespace physics_test {
namespace {

// The world re-places only the colliders below transforms that changed: whatever moves them (an
// ancestor far up, a new parent, a parent that moves after the collider joined it) must be seen,
// with or without the track as the moving frame.
class ColliderMoves : public PhysicsScene, public ::testing::WithParamInterface<bool> {
protected:
    GameObject& track = rt.createObject("Track");
    void SetUp() override {
        if (GetParam()) world.setMovingFrame(&track.transform());
        step();
    }
    // The name of what a ray straight down at (x, z) meets first, or "" when nothing.
    std::string below(float x, float z) {
        RaycastHit hit;
        return world.raycast(vec3(x, 10, z), vec3(0, -1, 0), hit) ? hit.gameObject()->name() : "";
    }
};

TEST_P(ColliderMoves, AnAncestorFarUpCarriesItsColliders) {
    GameObject& patch = rt.createObject("Patch", &track.transform());
    GameObject& row = rt.createObject("Row", &patch.transform());
    box("Bar", vec3(0), vec3(1), false, &row.transform());
    step();
    ASSERT_EQ(below(0, 0), "Bar");

    patch.transform().setLocalPosition(vec3(0, 0, 20));
    EXPECT_EQ(below(0, 0), "");
    EXPECT_EQ(below(0, 20), "Bar");
    step();
    row.transform().setLocalPosition(vec3(3, 0, 0));
    track.transform().setPosition(vec3(0, 0, -5));
    EXPECT_EQ(below(3, 15), "Bar");
    EXPECT_EQ(below(0, 20), "");
}

TEST_P(ColliderMoves, ANewParentAndItsLaterMovesAreFollowed) {
    GameObject& a = rt.createObject("A", &track.transform());
    GameObject& b = rt.createObject("B");
    b.transform().setPosition(vec3(10, 0, 0));
    GameObject& holder = rt.createObject("Holder", &a.transform());
    box("Coin", vec3(0), vec3(1), true, &holder.transform());
    step();
    ASSERT_EQ(below(0, 0), "Coin");

    holder.transform().setParent(&b.transform(), false);
    EXPECT_EQ(below(10, 0), "Coin");
    step();
    b.transform().setPosition(vec3(10, 0, 7));
    track.transform().setPosition(vec3(0, 0, 4));
    EXPECT_EQ(below(10, 7), "Coin") << "off the track it stays where its new parent put it";
    a.transform().setPosition(vec3(-10, 0, 0));
    EXPECT_EQ(below(10, 7), "Coin") << "its old parent no longer carries it";

    holder.transform().setParent(&a.transform(), false);
    track.transform().setPosition(vec3(0, 0, 0));
    a.transform().setLocalPosition(vec3(0, 0, 2));
    EXPECT_EQ(below(0, 2), "Coin");
}

TEST_P(ColliderMoves, AMovedTransformDestroyedBeforeTheStepIsForgotten) {
    GameObject& doomed = rt.createObject("Doomed", &track.transform());
    box("Gone", vec3(0), vec3(1), false, &doomed.transform());
    GameObject& kept = rt.createObject("Kept", &track.transform());
    box("Stays", vec3(5, 0, 0), vec3(1), false, &kept.transform());
    step();
    doomed.transform().setPosition(vec3(0, 0, 3));
    kept.transform().setPosition(vec3(0, 0, 9));
    rt.destroy(doomed);
    step();
    EXPECT_EQ(below(0, 3), "");
    EXPECT_EQ(below(5, 9), "Stays");
}

INSTANTIATE_TEST_SUITE_P(Frames, ColliderMoves, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MovingFrame" : "WorldFrame"; });

}  // namespace
}  // namespace physics_test
