// Ray casts and sphere overlaps. Queries first bring the world up to date, so an object placed in
// this frame is found where it now is.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/physics/bullet_math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/world_impl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {
struct Filter {
    LayerMask layers;
    bool triggers;
    bool accepts(const ColliderRecord& c) const {
        const int layer = c.collider->gameObject().layer();
        // The range is tested before the shift, which is undefined for a negative count or one of
        // 32 and more.
        const bool inMask = layer >= 0 && layer < 32 && (layers & (LayerMask(1) << layer));
        return inMask && (triggers || !c.trigger);
    }
};

// The records an object stands for, each with its shape's pose in the simulation frame.
template <class Visit>
void forEachShape(const btCollisionObject& object, Visit&& visit) {
    if (object.getUserIndex() == physics_detail::kColliderObject) {
        auto* c = static_cast<ColliderRecord*>(object.getUserPointer());
        visit(*c, object.getWorldTransform());
    } else if (object.getUserIndex() == physics_detail::kBodyObject) {
        auto* b = static_cast<BodyRecord*>(object.getUserPointer());
        // All solids of a body share its one collision object, so each needs its own pose worked
        // out from the body.
        for (ColliderRecord* c : b->solids) visit(*c, b->shapePose(*c));
    }
}

// A body's solid has no pose of its own in Bullet and takes it from the body; in the other modes
// the collider's own object holds it.
btTransform shapePose(const ColliderRecord& c) {
    return c.mode == ColliderRecord::Mode::BodySolid ? c.body->shapePose(c) : c.object.getWorldTransform();
}

// Keeps the nearest accepted hit of a ray. Filtering happens in two stages: needsCollision()
// rejects single colliders early, and addSingleResult() decides about the individual shapes of a
// body.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    Filter filter;
    btVector3 from;
    ColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == physics_detail::kColliderObject)
            return filter.accepts(*static_cast<const ColliderRecord*>(object->getUserPointer()));
        // A body passes as a whole, because its solids may lie on different layers; the hit one is
        // checked in addSingleResult().
        return object->getUserIndex() == physics_detail::kBodyObject;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* c = nullptr;
        if (r.m_collisionObject->getUserIndex() == physics_detail::kColliderObject) {
            c = static_cast<ColliderRecord*>(r.m_collisionObject->getUserPointer());
        } else {
            auto* b = static_cast<BodyRecord*>(r.m_collisionObject->getUserPointer());
            // For a compound shape Bullet reports the child's index in m_triangleIndex; without
            // shape info, -1 is passed instead.
            c = b->childAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        }
        // Returning the fraction unchanged keeps the ray at its present reach, so a rejected shape
        // does not hide an accepted one behind it.
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        // A ray that starts inside a collider does not report it.
        if (c->shape.containsPoint(shapePose(*c).invXform(from))) return m_closestHitFraction;
        // Bullet reports only hits nearer than this fraction, so lowering it makes the last
        // accepted hit the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects the objects whose broadphase boxes meet the query box; the exact shape test comes
// afterwards.
struct Gather final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& into;
    explicit Gather(std::vector<const btCollisionObject*>& out) : into(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        into.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};
}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool PhysicsWorld::raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                           QueryTriggerInteraction triggers) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // On every false return `hit` is left untouched.
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length)) return false;
    const vec3 dir = direction / length;
    Impl& m = *impl_;
    m.sync();
    // Bullet works relative to m.origin, so the start is shifted into that frame; directions and
    // lengths need no change.
    const btVector3 from = toBt(origin - m.origin);
    float reach = maxDistance;
    if (!std::isfinite(reach)) {
        // No limit: far enough to leave everything the world holds.
        btVector3 lo, hi;
        m.broadphase.getBroadphaseAabb(lo, hi);
        // Distance to the middle of the world's box, plus half its diagonal, plus 1 to spare. For
        // a box from -10 to 10 on each axis and a start 30 from its middle, that is 30 + 17.32 +
        // 1, about 48.3.
        reach = float((from - (lo + hi) * 0.5f).length() + ((hi - lo) * 0.5f).length() + 1);
    }
    RayCallback cb;
    cb.filter = {layerMask, triggers == QueryTriggerInteraction::Collide ||
                                (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers)};
    cb.from = from;
    // The GJK cast finds surfaces down to a millimetre from the origin (the default one misses
    // anything within a centimetre, such as the ground under a foot).
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m.world.rayTest(from, from + toBt(dir) * reach, cb);
    if (!cb.best) return false;
    // The fraction runs along the whole cast: 0.25 of a reach of 100 is a distance of 25.
    hit.distance = cb.m_closestHitFraction * reach;
    // Measured from the caller's own origin, so the point is already in world space.
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(toGlm(cb.normal));
    hit.collider = cb.best->collider;
    hit.rigidbody = cb.best->body ? cb.best->body->rigidbody : nullptr;
    return true;
}

bool PhysicsWorld::raycast(vec3 origin, vec3 direction, float maxDistance, LayerMask layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

void PhysicsWorld::overlapSphere(vec3 center, float radius, std::vector<Collider*>& out, LayerMask layerMask,
                                 QueryTriggerInteraction triggers) {
    // Cleared before the checks, so a refused radius leaves an empty list and not the previous
    // results.
    out.clear();
    // Negative, NaN and infinite radii are refused; 0 is allowed and tests a single point.
    if (!(radius >= 0) || !std::isfinite(radius)) return;
    Impl& m = *impl_;
    m.sync();
    const btVector3 c = toBt(center - m.origin);
    const btVector3 reach(radius, radius, radius);
    // The scratch lists belong to the world and are only cleared, so their capacity serves later
    // queries.
    m.candidates.clear();
    Gather gather(m.candidates);
    // Tests the cube around the sphere, which lets in objects near its corners; touchesSphere()
    // sorts those out below.
    m.broadphase.aabbTest(c - reach, c + reach, gather);
    const Filter filter{layerMask, triggers == QueryTriggerInteraction::Collide ||
                                       (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers)};
    m.found.clear();
    for (const btCollisionObject* object : m.candidates)
        forEachShape(*object, [&](ColliderRecord& r, const btTransform& pose) {
            if (filter.accepts(r) && r.shape.touchesSphere(pose.invXform(c), radius)) m.found.push_back(&r);
        });
    // The broadphase promises no useful order, so results are sorted by serial, lowest first.
    std::sort(m.found.begin(), m.found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    for (ColliderRecord* r : m.found) out.push_back(r->collider);
}

}  // namespace engine
