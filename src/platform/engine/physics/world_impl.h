#pragma once
// The inside of PhysicsWorld: the Bullet world, the records of colliders and bodies, and the sync
// that carries transform changes into the simulation frame before every step and query.

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/engine/physics/bullet_room.h"
#include "platform/engine/physics/contact_tracker.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/world_records.h"

namespace engine {

// Which pairs Bullet looks at: something must belong to a body, a body never meets itself, and two
// solid colliders only meet when one of them is simulated.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    // Pairs of colliders told never to meet.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ignored;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Carries every change since the last call into Bullet; with `frameAt`, as if the moving frame
    // stood there (a slice of its slide within a step).
    void sync();
    void sync(vec3 frameAt);
    // `firstSlice`: the poses before it are what the transforms blend from until the next step.
    void afterStep(bool firstSlice);
    // How many slices a step takes whose frame slid from `from` to `to`.
    int slicesFor(vec3 from, vec3 to) const;
    static constexpr int kMaxSlices = 32;
    static constexpr size_t kSpareRecords = 256;
    void showBetweenSteps(float alpha);

    // Marks the colliders below the transforms that changed since the last sync to be looked at.
    void markMoved();
    void markBelow(const Transform& t);
    bool needsLook(const physics_detail::ColliderRecord& c, bool everything, bool shifted) const;
    // Whether a record stays on the list after a sync: it has yet to enter the world, or it is a
    // static collider outside the moving frame, re-placed whenever the frame slides.
    static bool staysListed(const physics_detail::ColliderRecord& c);
    // Marks the record to be walked and placed at the next sync.
    void lookAgain(physics_detail::ColliderRecord& c);
    void list(physics_detail::ColliderRecord& c);
    void unlist(physics_detail::ColliderRecord& c);
    physics_detail::BodyRecord* findBody(const Collider& collider) const;
    physics_detail::Chain walk(const Transform& from, const Transform* body) const;
    void syncBody(physics_detail::BodyRecord& b, bool everything, bool shifted);
    void syncCollider(physics_detail::ColliderRecord& c, bool everything, bool shifted);
    void finishBody(physics_detail::BodyRecord& b);
    void place(physics_detail::ColliderRecord& c, bool moved, bool everything, bool shifted);
    void enterBullet(physics_detail::ColliderRecord& c);
    void wakeBodiesTouching(const btCollisionObject& object);
    void detach(physics_detail::ColliderRecord& c);
    void applySettings(physics_detail::BodyRecord& b);
    void applyGravity(physics_detail::BodyRecord& b);
    void updateMassProperties(physics_detail::BodyRecord& b);
    btTransform worldPoseOf(const Transform& t) const;
    // The Bullet object a collider meets others through, or null while it is not in the world.
    static btBroadphaseProxy* proxyOf(physics_detail::ColliderRecord& c);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    physics_detail::RoomySolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    physics_detail::ContactTracker contacts;

    std::vector<physics_detail::ColliderRecord*> colliders;
    // The records a sync looks at (all of them when the moving frame turns or changes), so that a
    // sync costs what moved, not what exists; `looking` holds them while a sync goes through them.
    std::vector<physics_detail::ColliderRecord*> listed;
    std::vector<physics_detail::ColliderRecord*> looking;
    // Records of colliders switched off, kept for the next one switched on: recycled track
    // patches turn their colliders off and on all the time, and that must not allocate.
    std::vector<physics_detail::ColliderRecord*> spareColliders;
    std::vector<physics_detail::BodyRecord*> bodies;
    std::vector<Collider*> scratch;
    std::vector<const btCollisionObject*> candidates;
    std::vector<physics_detail::ColliderRecord*> found;
    uint32_t nextSerial = 1;

    // The moving frame and where it stood at the last sync.
    Ref<Transform> frame;
    const Transform* frameSeen = nullptr;
    vec3 origin{0};
    quat frameRotation{1, 0, 0, 0};
    vec3 frameScale{1};
    // The frame and its position at the last step.
    const Transform* stepFrame = nullptr;
    vec3 stepOrigin{0};
};

}  // namespace engine
