/*
 * Compares the contacts of the latest step with the pairs already touching and turns the
 * differences into callbacks. scan() gathers manifold points into scan_, sorts and merges them by
 * pair, then walks them against touching_ and queues events. dispatch() later delivers those in
 * queue order. Events carry copies of points and velocities, but touching_ holds raw record
 * pointers, so forget() has to be called before a record goes away.
 */
#include "platform/engine/physics/contact_tracker.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/physics/bullet_math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {
// A collider object leads straight to its record; a body's object holds several shapes, so the
// contact's child index picks the record. Objects of neither kind give null and scan() skips them.
ColliderRecord* recordOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    return static_cast<BodyRecord*>(object->getUserPointer())->childAt(childIndex);
}

btVector3 velocityOf(const ColliderRecord& r) { return r.body ? r.body->velocityBeforeStep : btVector3(0, 0, 0); }

// Calls `hook` on the enabled components of `self`'s object and of its body's object.
template <class Hook>
void notify(Collider& self, Hook&& hook) {
    GameObject& own = self.gameObject();
    // The count is read again on each pass, because a hook may change the component list.
    for (size_t i = 0; i < own.componentCount(); ++i)
        if (Component* c = own.component(i); c->isActiveAndEnabled()) hook(*c);
    Rigidbody* body = self.attachedRigidbody();
    // Stops when the body sits on the same object, whose components were just called, or when a
    // hook has switched this collider off.
    if (!body || &body->gameObject() == &own || !self.isActiveAndEnabled()) return;
    GameObject& bodyObject = body->gameObject();
    for (size_t i = 0; i < bodyObject.componentCount(); ++i)
        if (Component* c = bodyObject.component(i); c->isActiveAndEnabled()) hook(*c);
}
}  // namespace

ContactTracker::ContactTracker() {
    touching_.reserve(256);
    scan_.reserve(256);
    next_.reserve(256);
    events_.reserve(64);
}

void ContactTracker::addPoint(ColliderRecord* a, ColliderRecord* b, const btManifoldPoint& p, bool swapped) {
    // Keys put the older collider first; a pair usually comes from one manifold, so look at the end.
    const uint64_t key = (uint64_t(a->serial) << 32) | b->serial;
    // Only the last entry is compared, so a pair met again later gets a second entry, which scan()
    // merges after sorting.
    if (scan_.empty() || scan_.back().key != key) {
        Pair pair;
        pair.key = key;
        pair.a = a;
        pair.b = b;
        pair.trigger = a->trigger || b->trigger;
        pair.missed = 0;
        pair.count = 0;
        scan_.push_back(pair);
    }
    Pair& pair = scan_.back();
    // Points beyond the fourth are dropped, as a Collision has no room for them.
    if (pair.count == Collision::kMaxContacts) return;
    PointData& d = pair.points[size_t(pair.count++)];
    // When the manifold lists the pair the other way round, the points trade places and the normal
    // is negated, so normalOnB still points from b toward a.
    d.onA = swapped ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
    d.onB = swapped ? p.getPositionWorldOnA() : p.getPositionWorldOnB();
    d.normalOnB = swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
    d.distance = p.getDistance();
}

void ContactTracker::scan(btDispatcher& dispatcher, const btVector3& origin, float share) {
    scan_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            ColliderRecord* r0 = recordOf(manifold->getBody0(), p.m_index0);
            ColliderRecord* r1 = recordOf(manifold->getBody1(), p.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            // The lower serial becomes `a`, so a pair has one key whichever way Bullet lists it:
            // serials 3 and 7 give 3 in the high half and 7 in the low half.
            if (r0->serial < r1->serial)
                addPoint(r0, r1, p, false);
            else
                addPoint(r1, r0, p, true);
        }
    }
    // Sorting puts the pieces of a pair side by side for the merge, and gives the key order that
    // the walk below depends on.
    std::sort(scan_.begin(), scan_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Merge the pieces of a pair that came from several manifolds.
    size_t out = 0;
    for (size_t i = 0; i < scan_.size(); ++i) {
        if (out > 0 && scan_[out - 1].key == scan_[i].key) {
            Pair& into = scan_[out - 1];
            for (int k = 0; k < scan_[i].count && into.count < Collision::kMaxContacts; ++k)
                into.points[size_t(into.count++)] = scan_[i].points[size_t(k)];
            continue;
        }
        scan_[out++] = scan_[i];
    }
    scan_.resize(out);

    // Both lists are sorted by key: walk them together into the next touching list.
    next_.clear();
    size_t i = 0, j = 0;
    while (i < scan_.size() || j < touching_.size()) {
        // Found now but not in the touching list: the pair is new. An exhausted touching_ is
        // tested first, so touching_[j] is not read past its end.
        if (j == touching_.size() || (i < scan_.size() && scan_[i].key < touching_[j].key)) {
            queue(scan_[i].trigger ? Kind::TriggerEnter : Kind::CollisionEnter, scan_[i], origin);
            next_.push_back(scan_[i++]);
        } else if (i == scan_.size() || touching_[j].key < scan_[i].key) {
            // A touching pair without points this time. Triggers end at once; a solid pair is kept
            // while its missed steps add up to at most 3, so with whole steps it survives three
            // misses and is dropped on the fourth, with no event. The small tolerance absorbs
            // rounding when fractional shares are summed.
            Pair& gone = touching_[j++];
            if (gone.trigger)
                queue(Kind::TriggerExit, gone, origin);
            else if ((gone.missed += share) <= float(kSeparationSteps) + 1e-3f)
                next_.push_back(gone);
        } else {
            // The fresh entry replaces the old one, which also sets missed back to 0.
            next_.push_back(scan_[i++]);
            ++j;
        }
    }
    touching_.swap(next_);
}

void ContactTracker::queue(Kind kind, const Pair& pair, const btVector3& origin) {
    Event& e = events_.emplace_back();
    e.kind = kind;
    e.a = pair.a->collider;
    e.b = pair.b->collider;
    e.count = pair.count;
    for (int k = 0; k < pair.count; ++k) {
        // Only the event's copy is moved to world space; the pair keeps its points in the
        // simulation frame.
        PointData d = pair.points[size_t(k)];
        d.onA += origin;
        d.onB += origin;
        e.points[size_t(k)] = d;
    }
    e.velocityA = velocityOf(*pair.a);
    e.velocityB = velocityOf(*pair.b);
}

void ContactTracker::forget(const ColliderRecord& record) {
    std::erase_if(touching_, [&](const Pair& p) { return p.a == &record || p.b == &record; });
}

void ContactTracker::dispatch() {
    // A callback that leads back here returns at once, so the list is not walked twice or cleared
    // during the outer loop.
    if (dispatching_) return;
    dispatching_ = true;
    // Callbacks cannot step the world, so no events are queued while these run.
    for (const Event& e : events_) deliver(e);
    events_.clear();
    dispatching_ = false;
}

void ContactTracker::deliver(const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // Asked again between the two sides, since the first side's callbacks may disable either
    // collider.
    const auto bothLive = [&] { return a->isActiveAndEnabled() && b->isActiveAndEnabled(); };
    if (!a || !b || !bothLive()) return;
    switch (e.kind) {
        case Kind::TriggerEnter:
            notify(*a, [&](Component& c) { c.OnTriggerEnter(*b); });
            if (bothLive()) notify(*b, [&](Component& c) { c.OnTriggerEnter(*a); });
            break;
        case Kind::TriggerExit:
            notify(*a, [&](Component& c) { c.OnTriggerExit(*b); });
            if (bothLive()) notify(*b, [&](Component& c) { c.OnTriggerExit(*a); });
            break;
        case Kind::CollisionEnter:
            collisionSide(e, *a, *b, true);
            if (bothLive()) collisionSide(e, *b, *a, false);
            break;
    }
}

void ContactTracker::collisionSide(const Event& e, Collider& self, Collider& other, bool selfIsA) {
    Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = other.attachedRigidbody();
    // Other minus self: if self rests and the other falls at 5, self sees 5 downward and the other
    // side sees 5 upward.
    const btVector3 relative = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.relativeVelocity = toGlm(relative);
    collision.contactCount = e.count;
    for (int k = 0; k < e.count; ++k) {
        const PointData& d = e.points[size_t(k)];
        ContactPoint& cp = collision.contacts[size_t(k)];
        // The middle of the two surface points, so both sides are told the same position.
        cp.point = toGlm((d.onA + d.onB) * 0.5f);
        // Bullet's normal points from B toward A.
        cp.normal = toGlm(selfIsA ? d.normalOnB : -d.normalOnB);
        cp.separation = d.distance;
        cp.thisCollider = &self;
        cp.otherCollider = &other;
    }
    notify(self, [&](Component& c) { c.OnCollisionEnter(collision); });
}

}  // namespace engine::physics_detail
