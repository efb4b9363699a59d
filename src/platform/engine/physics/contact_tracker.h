#pragma once
// Turns Bullet's contact manifolds after a step into enter and exit callbacks: each touching pair
// of colliders is reported once when it starts touching and, for triggers, once when it stops.
// Pairs are ordered by the colliders' creation order, so the callbacks come in the same order run
// after run.
//
// A solid pair only stops touching after it has had no contact points for several steps in a row.
// Bullet finds contacts before it moves the bodies, so a body resting on the ground loses its
// points for a step whenever it is lifted a little and pushed back down (a capsule growing back
// after a slide stands a little above the ground and is pushed into it); that is one contact, not
// a landing. Triggers end as soon as they stop overlapping.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/physics/collision.h"
#include "platform/engine/physics/world_records.h"

namespace engine::physics_detail {

class ContactTracker {
public:
    ContactTracker();
    // Reads the manifolds of the step just taken and queues the callbacks; `origin` converts the
    // simulation frame back to world space; `share` is the part of a whole step it took (a slice).
    void scan(btDispatcher& dispatcher, const btVector3& origin, float share = 1);
    // Runs the queued callbacks on the enabled components of active objects.
    void dispatch();
    // A collider left the world: its overlaps end without callbacks.
    void forget(const ColliderRecord& record);

private:
    struct PointData {
        btVector3 onA, onB, normalOnB;
        float distance;
    };
    struct Pair {
        uint64_t key;
        ColliderRecord* a;
        ColliderRecord* b;
        bool trigger;
        float missed;  // steps in a row without contact points (solid pairs kept touching meanwhile)
        int count;
        std::array<PointData, Collision::kMaxContacts> points;
    };
    enum class Kind : uint8_t { CollisionEnter, TriggerEnter, TriggerExit };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        int count;
        std::array<PointData, Collision::kMaxContacts> points;
        btVector3 velocityA, velocityB;
    };

    void addPoint(ColliderRecord* a, ColliderRecord* b, const btManifoldPoint& p, bool swapped);
    void queue(Kind kind, const Pair& pair, const btVector3& origin);
    void deliver(const Event& e);
    void collisionSide(const Event& e, Collider& self, Collider& other, bool selfIsA);

    // A solid pair is still touching while it has been without points for at most this many steps.
    static constexpr int kSeparationSteps = 3;

    std::vector<Pair> touching_;  // sorted by key
    std::vector<Pair> scan_;
    std::vector<Pair> next_;
    std::vector<Event> events_;
    bool dispatching_ = false;
};

}  // namespace engine::physics_detail
