#pragma once
// Turns Bullet's contact manifolds after a step into enter and exit callbacks: each touching pair
// of colliders is reported once when it starts touching and, for triggers, once when it stops.
// Pairs are ordered by the colliders' creation order, so the callbacks come in the same order run
// after run.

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
    // simulation frame back to world space.
    void scan(btDispatcher& dispatcher, const btVector3& origin);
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

    std::vector<Pair> touching_;  // sorted by key
    std::vector<Pair> scan_;
    std::vector<Event> events_;
    bool dispatching_ = false;
};

}  // namespace engine::physics_detail
