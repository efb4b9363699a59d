// A patch of the track switched off and on again, placed anew each time, as the terrain pool does
// all game long: queries and trigger callbacks must stay as they were on the first pass.

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>

#include "physics_fixture.h"
#include "platform/engine/physics/bullet_memory.h"

namespace physics_test {
namespace {

struct PatchRecycling : PhysicsScene {
    GameObject& track = rt.createObject("Track");
    GameObject& patch = rt.createObject("Patch", &track.transform());
    Rigidbody* runner = nullptr;
    Recorder* seen = nullptr;

    void SetUp() override {
        world.setMovingFrame(&track.transform());
        box("Floor", vec3(0, -0.5f, 100), vec3(4, 1, 240), false, &track.transform());
        // Positions are local to the patch (it stands at the origin while they are made).
        box("Hurdle", vec3(0, 0.5f, 0), vec3(1, 1, 0.5f), true, &patch.transform());
        box("Coin", vec3(0, 0.5f, 1.5f), vec3(0.5f, 0.5f, 0.5f), true, &patch.transform());
        box("Wall", vec3(3, 1, 0), vec3(0.5f, 2, 0.5f), false, &patch.transform());
        runner = &capsuleBody("Runner", vec3(0, 0, 0));
        seen = &runner->gameObject().addComponent<Recorder>();
        patch.setActive(false);
        step(20);
        seen->events.clear();
    }

    // Shows the patch again with its start `ahead` of the runner, wherever the track now is.
    void showAhead(float ahead) {
        patch.transform().setLocalPosition(vec3(0, 0, ahead - track.transform().position().z));
        patch.setActive(true);
    }
    void slide(int steps) {
        for (int i = 0; i < steps; ++i) {
            track.transform().translate(vec3(0, 0, -0.25f));
            step();
        }
    }
    vec3 patchPoint(vec3 local) const { return patch.transform().transformPoint(local); }
    bool wallBelow(vec3 from) {
        RaycastHit hit;
        return world.raycast(from, vec3(0, -1, 0), hit, 10) && hit.gameObject()->name() == "Wall";
    }
    // The trigger callbacks the runner heard since the last call.
    std::vector<std::string> triggersHeard() {
        std::vector<std::string> heard;
        for (const std::string& e : seen->events)
            if (!e.starts_with("collision ")) heard.push_back(e);
        seen->events.clear();
        return heard;
    }
    std::vector<std::string> overlapping(vec3 at) {
        std::vector<Collider*> found;
        world.overlapSphere(at, 0.1f, found);
        std::vector<std::string> names;
        for (Collider* c : found) names.push_back(c->gameObject().name());
        return names;
    }
};

TEST_F(PatchRecycling, EveryPassMeetsTheSameCollidersAndQueriesFollowThePatch) {
    const std::vector<std::string> pass{"enter Hurdle", "exit Hurdle", "enter Coin", "exit Coin"};
    for (int cycle = 0; cycle < 12; ++cycle) {
        SCOPED_TRACE(cycle);
        showAhead(3);
        EXPECT_TRUE(wallBelow(patchPoint(vec3(3, 5, 0))));
        EXPECT_EQ(overlapping(patchPoint(vec3(0, 0.5f, 1.5f))), std::vector<std::string>{"Coin"});
        triggersHeard();
        slide(32);
        EXPECT_EQ(triggersHeard(), pass);

        const vec3 wallTop = patchPoint(vec3(3, 5, 0)), coin = patchPoint(vec3(0, 0.5f, 1.5f));
        patch.setActive(false);
        EXPECT_FALSE(wallBelow(wallTop));
        EXPECT_TRUE(overlapping(coin).empty());
        slide(4);
    }
    EXPECT_NEAR(runner->transform().position().y, 0, 0.03f);
    EXPECT_NEAR(runner->transform().position().z, 0, 1e-3f);
}

TEST_F(PatchRecycling, SwitchedOffMidOverlapItEndsQuietlyAndOnAgainItIsEnteredAfresh) {
    showAhead(-1.5f);  // the coin right on the runner
    step();
    EXPECT_EQ(triggersHeard(), std::vector<std::string>{"enter Coin"});
    for (int cycle = 0; cycle < 5; ++cycle) {
        patch.setActive(false);
        step(2);
        EXPECT_TRUE(triggersHeard().empty());
        patch.setActive(true);
        step();
        EXPECT_EQ(triggersHeard(), std::vector<std::string>{"enter Coin"});
    }
    slide(8);
    EXPECT_EQ(triggersHeard(), std::vector<std::string>{"exit Coin"});
}

// Bullet's memory comes from free lists: what is given back is handed out again, aligned as asked.
TEST(BulletFreeLists, BlocksAreAlignedAndReused) {
    physics_detail::useBulletFreeLists();
    struct Case {
        size_t size;
        int alignment;
        bool listed;  // kept in a free list once given back
    };
    for (const Case c : {Case{1, 16, true}, Case{48, 16, true}, Case{700, 16, true}, Case{6000, 16, true},
                         Case{100000, 16, false}, Case{64, 64, false}}) {
        SCOPED_TRACE(c.size);
        void* a = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % uintptr_t(c.alignment), 0u);
        std::memset(a, 0xab, c.size);
        btAlignedFree(a);
        if (!c.listed) continue;
        void* b = btAlignedAlloc(c.size, c.alignment);
        EXPECT_EQ(b, a);
        btAlignedFree(b);
    }
}

}  // namespace
}  // namespace physics_test
