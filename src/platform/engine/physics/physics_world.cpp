#include "platform/engine/physics/physics_world.h"

#include <cmath>
#include <new>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/bullet_math.h"
#include "platform/engine/physics/bullet_memory.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/world_impl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::toBt;

namespace {
struct Side {
    const BodyRecord* body = nullptr;
    bool trigger = false;
    bool solidBody = false;  // a body's own shape
    bool simulated = false;
    bool known = false;
    const Collider* collider = nullptr;  // the one collider it stands for, if one
};

Side sideOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Side s;
    if (object->getUserIndex() == physics_detail::kBodyObject) {
        const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
        s = {b, false, true, !b->kinematic, true, b->solids.size() == 1 ? b->solids.front()->collider : nullptr};
        if (b->solids.empty()) s.known = false;  // only holds the body's place: meets nothing
    } else if (object->getUserIndex() == physics_detail::kColliderObject) {
        const auto* c = static_cast<const ColliderRecord*>(object->getUserPointer());
        s = {c->body, c->trigger, false, false, true, c->collider};
    }
    return s;
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const Side a = sideOf(proxy0), b = sideOf(proxy1);
    if (!a.known || !b.known) return false;
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    if (!a.trigger && !b.trigger && !a.simulated && !b.simulated) return false;
    if (a.collider && b.collider)
        for (const auto& [x, y] : ignored)
            if ((a.collider == x.get() && b.collider == y.get()) || (a.collider == y.get() && b.collider == x.get()))
                return false;
    return true;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b) {
    auto& ignored = impl_->filter.ignored;
    std::erase_if(ignored, [](const auto& pair) { return !pair.first || !pair.second; });
    ignored.emplace_back(&a, &b);
    // A pair they already make ends now.
    btBroadphaseProxy* pa = a.record_ ? impl_->proxyOf(*a.record_) : nullptr;
    btBroadphaseProxy* pb = b.record_ ? impl_->proxyOf(*b.record_) : nullptr;
    if (pa && pb) impl_->broadphase.getOverlappingPairCache()->removeOverlappingPair(pa, pb, &impl_->dispatcher);
}

btBroadphaseProxy* PhysicsWorld::Impl::proxyOf(ColliderRecord& c) {
    if (!c.entered) return nullptr;
    if (c.mode == ColliderRecord::Mode::BodySolid) return c.body->inWorld ? c.body->body->getBroadphaseHandle() : nullptr;
    return c.object.getBroadphaseHandle();
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    world.setGravity(toBt(owner.gravity()));
    // Only what moved has its bounds refreshed; the sync refreshes the static colliders it moves.
    world.setForceUpdateAllAabbs(false);
    // New pairs are looked for once a step, the moved bounds against the tree, instead of at every
    // bounds update: the runner and what rides with it move their bounds a few times a step (once
    // per slice and for every query), and each look walks the whole tree.
    broadphase.m_deferedcollide = true;
    physics_detail::makeRoomForPairs(*broadphase.getOverlappingPairCache(), dispatcher);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    colliders.reserve(2048);
    listed.reserve(2048);
    looking.reserve(2048);
    // Records made up front: the colliders switched on at once reach new peaks now and then, late
    // in a run (the layouts differ pass by pass), and that must not allocate then.
    spareColliders.reserve(2048);
    for (size_t i = 0; i < kSpareRecords; ++i) spareColliders.push_back(new ColliderRecord);
    candidates.reserve(256);
    found.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
    for (ColliderRecord* c : colliders) {
        detach(*c);
        c->collider->transform().track(-1);
        c->collider->record_ = nullptr;
        delete c;
    }
    for (ColliderRecord* c : spareColliders) delete c;
    for (BodyRecord* b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rigidbody->record_ = nullptr;
        delete b;
    }
}

namespace {
// Bullet takes its memory from free lists from the first world on.
std::unique_ptr<PhysicsWorld::Impl> makeImpl(PhysicsWorld& owner) {
    physics_detail::useBulletFreeLists();
    return std::make_unique<PhysicsWorld::Impl>(owner);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(makeImpl(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(vec3 gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(toBt(gravity));
    for (BodyRecord* b : impl_->bodies) impl_->applyGravity(*b);
}

void PhysicsWorld::setMovingFrame(Transform* root) { impl_->frame = root; }

Transform* PhysicsWorld::movingFrame() const { return impl_->frame.get(); }

vec3 PhysicsWorld::simulationOrigin() const { return impl_->origin; }

int PhysicsWorld::Impl::slicesFor(vec3 from, vec3 to) const {
    const float shift = glm::length(to - from);
    if (!(owner.maxFrameShiftPerSlice > 0) || !(shift > owner.maxFrameShiftPerSlice)) return 1;
    const float slices = std::ceil(shift / owner.maxFrameShiftPerSlice);
    // A jump further than the slices can sweep is a placement (a new run), not a slide.
    return slices > float(kMaxSlices) ? 1 : int(slices);
}

void PhysicsWorld::fixedStep(float dt) {
    Impl& m = *impl_;
    Transform* f = m.frame.get();
    const vec3 to = f ? f->position() : vec3(0);
    // The frame slid since the last step: sweep the slide in slices, so that everything it carries
    // past a body within the step touches it on the way.
    const int slices = f && f == m.stepFrame ? m.slicesFor(m.stepOrigin, to) : 1;
    const vec3 from = m.stepOrigin;
    const float slice = dt / float(slices);
    for (int i = 1; i <= slices; ++i) {
        if (i == slices)
            m.sync();
        else
            m.sync(glm::mix(from, to, float(i) / float(slices)));
        for (BodyRecord* b : m.bodies) b->velocityBeforeStep = b->body->getLinearVelocity();
        m.world.stepSimulation(slice, 0, slice);
        m.afterStep(i == 1);
        m.contacts.scan(m.dispatcher, toBt(m.origin), 1.0f / float(slices));
    }
    m.stepFrame = f;
    m.stepOrigin = to;
    m.contacts.dispatch();
}

void PhysicsWorld::update(float /*dt*/) {
    const Time& time = runtime_.time();
    if (time.fixedDeltaTime <= 0) return;
    const float alpha = std::clamp((time.time - time.fixedTime) / time.fixedDeltaTime, 0.0f, 1.0f);
    impl_->showBetweenSteps(alpha);
}

// ---- colliders and bodies coming and going ----------------------------------------------------

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.record_) return;
    ColliderRecord* c;
    if (impl_->spareColliders.empty()) {
        c = new ColliderRecord;
    } else {
        c = impl_->spareColliders.back();
        impl_->spareColliders.pop_back();
    }
    c->collider = &collider;
    c->serial = impl_->nextSerial++;
    c->index = impl_->colliders.size();
    impl_->colliders.push_back(c);
    impl_->list(*c);
    collider.record_ = c;
    collider.transform().track(1);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderRecord* c = collider.record_;
    if (!c) return;
    impl_->detach(*c);
    impl_->unlist(*c);
    auto& list = impl_->colliders;
    list[c->index] = list.back();
    list[c->index]->index = c->index;
    list.pop_back();
    collider.record_ = nullptr;
    collider.transform().track(-1);
    // Back to a fresh record in place (no allocation), kept for the next collider switched on.
    c->~ColliderRecord();
    new (c) ColliderRecord;
    impl_->spareColliders.push_back(c);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    ColliderRecord* c = collider.record_;
    if (!c) return;
    if (c->trigger != collider.isTrigger()) impl_->detach(*c);  // placed anew at the next sync
    c->shapeDirty = true;
    impl_->list(*c);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.record_) return;
    auto* b = new BodyRecord;
    b->rigidbody = &rb;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass(), 1e-4f), nullptr, &b->compound);
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(physics_detail::kBodyObject);
    b->body->setUserPointer(b);
    b->body->setLinearVelocity(toBt(rb.velocity_));
    b->body->setAngularVelocity(toBt(rb.angularVelocity_));
    impl_->bodies.push_back(b);
    rb.record_ = b;
    // Colliders below that were static (or on a body further up) now move with this one.
    std::vector<Collider*>& below = impl_->scratch;
    below.clear();
    rb.gameObject().getComponentsInChildren(below, true);
    for (Collider* c : below)
        if (c->record_ && c->record_->body != b && impl_->findBody(*c) == b) impl_->detach(*c->record_);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    rb.velocity_ = physics_detail::toGlm(b->body->getLinearVelocity());
    rb.angularVelocity_ = physics_detail::toGlm(b->body->getAngularVelocity());
    while (!b->solids.empty()) impl_->detach(*b->solids.back());
    while (!b->triggers.empty()) impl_->detach(*b->triggers.back());
    // Colliders that had not entered the world yet still point here.
    for (ColliderRecord* c : impl_->colliders)
        if (c->body == b) impl_->detach(*c);
    if (b->inWorld) impl_->world.removeRigidBody(b->body.get());
    std::erase(impl_->bodies, b);
    rb.record_ = nullptr;
    delete b;
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    if (BodyRecord* b = rb.record_) impl_->applySettings(*b);
}

}  // namespace engine
