// Carrying transform changes into the simulation frame, and step results back to the transforms.
//
// The simulation frame is the world shifted by `origin`, the position of the moving frame. A
// collider below the frame keeps its Bullet pose while only the frame moves; anything else is
// re-placed when the frame moves. Every record remembers a hash of the transforms between it and
// the frame (or its body, or the scene root) with their versions, so a walk up its parents tells
// whether it moved. Only records below a transform that changed since the last sync are walked:
// the transforms above colliders report their changes to the runtime (Transform::track).

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/bullet_math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/world_impl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::Chain;
using physics_detail::ChainEnd;
using physics_detail::ColliderRecord;
using physics_detail::toBt;
using physics_detail::toGlm;
using Mode = ColliderRecord::Mode;

Chain PhysicsWorld::Impl::walk(const Transform& from, const Transform* body) const {
    const Transform* frameTransform = frameSeen;
    uint64_t h = 1469598103934665603ULL, links = h;
    for (const Transform* t = &from; t; t = t->parent()) {
        if (t == body) return {h, links, ChainEnd::Body};
        if (t == frameTransform) return {h, links, ChainEnd::MovingFrame};
        links = (links ^ uint64_t(reinterpret_cast<uintptr_t>(t))) * 1099511628211ULL;
        h = (h ^ uint64_t(reinterpret_cast<uintptr_t>(t))) * 1099511628211ULL;
        h = (h ^ t->version()) * 1099511628211ULL;
    }
    return {h, links, ChainEnd::SceneRoot};
}

BodyRecord* PhysicsWorld::Impl::findBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->record_) return rb->record_;
    return nullptr;
}

namespace {
// Notes in `bad` whether the pose holds numbers Bullet can use, with one log line when it turns bad.
void checkPose(vec3 position, quat rotation, const GameObject& object, bool& bad) {
    bool ok = true;
    for (float v : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w})
        ok = ok && std::isfinite(v);
    if (!ok && !bad) log("Physics: '", object.name(), "' has a position or rotation that is not a number; it stays where it was");
    bad = !ok;
}
}  // namespace

btTransform PhysicsWorld::Impl::worldPoseOf(const Transform& t) const {
    return btTransform(toBt(t.rotation()), toBt(t.position() - origin));
}

void PhysicsWorld::Impl::sync() {
    const Transform* f = frame.get();
    sync(f ? f->position() : vec3(0));
}

void PhysicsWorld::Impl::sync(vec3 frameAt) {
    Transform* f = frame.get();
    const vec3 o = f ? frameAt : vec3(0);
    const quat r = f ? f->rotation() : quat(1, 0, 0, 0);
    const vec3 s = f ? f->lossyScale() : vec3(1);
    const bool everything = f != frameSeen || r != frameRotation || s != frameScale;
    const bool shifted = o != origin;
    frameSeen = f;
    origin = o;
    frameRotation = r;
    frameScale = s;

    markMoved();
    for (BodyRecord* b : bodies) syncBody(*b, everything, shifted);
    if (everything) {
        for (ColliderRecord* c : listed) c->queued = false;
        listed.clear();
        for (ColliderRecord* c : colliders) syncCollider(*c, everything, shifted);
        for (ColliderRecord* c : colliders)
            if (staysListed(*c)) list(*c);
    } else {
        // In the order of the records, as a walk over all of them would place them: the order
        // colliders enter Bullet in is the order it meets them in.
        looking.swap(listed);
        std::sort(looking.begin(), looking.end(),
                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->index < b->index; });
        for (ColliderRecord* c : looking) c->queued = false;
        for (ColliderRecord* c : looking)
            if (needsLook(*c, everything, shifted)) syncCollider(*c, everything, shifted);
        for (ColliderRecord* c : looking)
            if (staysListed(*c)) list(*c);
        looking.clear();
    }
    for (BodyRecord* b : bodies) finishBody(*b);
}

bool PhysicsWorld::Impl::staysListed(const ColliderRecord& c) {
    return c.dirty || !c.entered || c.shapeDirty || (c.mode == Mode::Static && c.chain.end != ChainEnd::MovingFrame);
}

void PhysicsWorld::Impl::lookAgain(ColliderRecord& c) {
    c.dirty = true;
    list(c);
}

void PhysicsWorld::Impl::list(ColliderRecord& c) {
    if (c.queued) return;
    c.queued = true;
    listed.push_back(&c);
}

void PhysicsWorld::Impl::unlist(ColliderRecord& c) {
    if (!c.queued) return;
    std::erase(listed, &c);
    c.queued = false;
}

void PhysicsWorld::Impl::markMoved() {
    owner.runtime_.takeTrackedMoves([this](const Transform& t) { markBelow(t); });
}

void PhysicsWorld::Impl::markBelow(const Transform& t) {
    // The chains of the colliders below the moving frame or a body end there.
    if (&t == frameSeen) return;
    for (const BodyRecord* b : bodies)
        if (&t == &b->rigidbody->transform()) return;
    uint32_t inChildren = 0;
    for (const Transform* child : t.children())
        if (child->trackedBelow() != 0) {
            inChildren += child->trackedBelow();
            markBelow(*child);
        }
    if (t.trackedBelow() == inChildren) return;
    const GameObject& object = t.gameObject();
    for (size_t i = 0; i < object.componentCount(); ++i)
        if (const Component* c = object.component(i); c->isCollider())
            if (ColliderRecord* record = static_cast<const Collider*>(c)->record_) lookAgain(*record);
}

// Whether a walk up its chain and a new placement might change anything for this record.
bool PhysicsWorld::Impl::needsLook(const ColliderRecord& c, bool everything, bool shifted) const {
    return everything || c.dirty || !c.entered || c.shapeDirty ||
           (shifted && c.mode == Mode::Static && c.chain.end != ChainEnd::MovingFrame);
}

void PhysicsWorld::Impl::syncBody(BodyRecord& b, bool everything, bool shifted) {
    Transform& t = b.rigidbody->transform();
    const Chain chain = walk(t, nullptr);
    const bool moved = !(chain == b.chain) || !b.inWorld;
    if (moved) checkPose(t.position(), t.rotation(), t.gameObject(), b.badPose);
    if (b.badPose) {
        b.chain = chain;
        return;
    }
    if (moved) {
        b.chain = chain;
        // The body's own scale reaches its colliders' sizes and offsets.
        for (ColliderRecord* c : b.solids) c->chain = {}, lookAgain(*c);
        for (ColliderRecord* c : b.triggers) c->chain = {}, lookAgain(*c);
        b.currentPosition = b.previousPosition = t.position();
        b.currentRotation = b.previousRotation = t.rotation();
        b.showingBlend = false;
    } else if (!everything && !(shifted && chain.end != ChainEnd::MovingFrame)) {
        return;
    }
    // Placed where the transform says (moved by the game) or where the last step left it (only the
    // frame moved): the transform may be showing a blend between steps.
    const btTransform pose = btTransform(toBt(b.currentRotation), toBt(b.currentPosition - origin)) * b.centre;
    btRigidBody& body = *b.body;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (!b.kinematic) body.activate(true);
    b.placed = true;
}

void PhysicsWorld::Impl::syncCollider(ColliderRecord& c, bool everything, bool shifted) {
    Collider& collider = *c.collider;
    if (c.mode == Mode::Unplaced) {
        c.body = findBody(collider);
        c.trigger = collider.isTrigger();
        c.mode = !c.body ? Mode::Static : c.trigger ? Mode::BodyTrigger : Mode::BodySolid;
        c.chain = {};
    }
    const Transform* stop = c.body ? &c.body->rigidbody->transform() : nullptr;
    Chain chain = walk(collider.transform(), stop);
    const bool moved = !(chain == c.chain);
    // Bodies coming and going detach the colliders they take or leave, so only a collider that
    // hangs from other parents now can have another body.
    const bool relinked = chain.links != c.chain.links || chain.end != c.chain.end;
    if (moved && c.chain.hash != 0 && relinked && findBody(collider) != c.body) {
        // Moved under another body (or away from its own): start over in the right place.
        detach(c);
        syncCollider(c, everything, shifted);
        return;
    }
    c.chain = chain;
    c.dirty = false;
    place(c, moved, everything, shifted);
}

void PhysicsWorld::Impl::place(ColliderRecord& c, bool moved, bool everything, bool shifted) {
    Collider& collider = *c.collider;
    const Transform& t = collider.transform();
    const bool inBullet = c.entered;
    bool reshaped = false;
    if (moved || c.shapeDirty || !inBullet) {
        const vec3 scale = collider.transform().lossyScale();
        if (c.shapeDirty || scale != c.builtScale) {
            c.shape.build(collider.shape(), scale);
            c.shape.shape()->setUserPointer(&c);
            c.builtScale = scale;
            c.shapeDirty = false;
            reshaped = true;
        }
    }
    if (moved || !inBullet) checkPose(t.position(), t.rotation(), t.gameObject(), c.badPose);
    if (c.badPose) return;
    const bool repose = moved || reshaped || !inBullet;
    bool wakeBodiesNear = false;
    switch (c.mode) {
        case Mode::Static:
            if (repose || everything || (shifted && c.chain.end != ChainEnd::MovingFrame)) {
                c.object.setWorldTransform(worldPoseOf(t) * c.shape.local());
                if (inBullet) world.updateSingleAabb(&c.object);
                if (!inBullet || !shifted) wakeBodiesNear = true;
            }
            break;
        case Mode::BodySolid:
        case Mode::BodyTrigger:
            if (repose) {
                const Transform& bt = c.body->rigidbody->transform();
                const quat inverse = glm::inverse(bt.rotation());
                const btTransform relative(toBt(glm::normalize(inverse * t.rotation())),
                                           toBt(inverse * (t.position() - bt.position())));
                c.offset = relative * c.shape.local();
                if (c.mode == Mode::BodySolid && inBullet) {
                    btCompoundShape& compound = c.body->compound;
                    for (int i = 0; i < compound.getNumChildShapes(); ++i)
                        if (compound.getChildShape(i) == c.shape.shape()) compound.updateChildTransform(i, c.offset, false);
                }
                c.body->compoundDirty = true;
            }
            if (c.mode == Mode::BodyTrigger) c.object.setWorldTransform(c.body->originPose() * c.offset);
            break;
        case Mode::Unplaced:
            break;
    }
    if (!inBullet) enterBullet(c);
    if (wakeBodiesNear) wakeBodiesTouching(c.object);
}

namespace {
// Bullet leaves a sleeping body alone until something active touches it; a static collider that
// moved or appeared onto it must wake it to be noticed.
struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == physics_detail::kBodyObject && !object->isActive()) object->activate(true);
        return true;
    }
};
}  // namespace

void PhysicsWorld::Impl::wakeBodiesTouching(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    Waker waker;
    broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

void PhysicsWorld::Impl::enterBullet(ColliderRecord& c) {
    btCollisionObject& o = c.object;
    switch (c.mode) {
        case Mode::Static:
        case Mode::BodyTrigger: {
            const bool follows = c.mode == Mode::BodyTrigger;
            int flags = follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o.setCollisionFlags(flags);
            o.setCollisionShape(c.shape.shape());
            o.setUserIndex(physics_detail::kColliderObject);
            o.setUserPointer(&c);
            o.setFriction(1);
            o.setRestitution(0);
            o.forceActivationState(follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            world.addCollisionObject(&o, follows ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter);
            if (follows) c.body->triggers.push_back(&c);
            break;
        }
        case Mode::BodySolid:
            c.body->compound.addChildShape(c.offset, c.shape.shape());
            c.body->solids.push_back(&c);
            c.body->compoundDirty = true;
            break;
        case Mode::Unplaced:
            return;
    }
    c.entered = true;
}

void PhysicsWorld::Impl::detach(ColliderRecord& c) {
    contacts.forget(c);
    switch (c.mode) {
        case Mode::Static:
        case Mode::BodyTrigger:
            if (c.entered) world.removeCollisionObject(&c.object);
            if (c.body) std::erase(c.body->triggers, &c);
            break;
        case Mode::BodySolid:
            if (c.entered) c.body->compound.removeChildShape(c.shape.shape());
            std::erase(c.body->solids, &c);
            c.body->compoundDirty = true;
            break;
        case Mode::Unplaced:
            break;
    }
    c.mode = Mode::Unplaced;
    c.entered = false;
    c.body = nullptr;
    c.chain = {};
    lookAgain(c);
}

void PhysicsWorld::Impl::finishBody(BodyRecord& b) {
    if (!b.inWorld) {
        applySettings(b);
        updateMassProperties(b);
        world.addRigidBody(b.body.get());
        applyGravity(b);  // adding a body gives it the world's gravity
        b.inWorld = true;
    } else {
        if (b.compoundDirty) updateMassProperties(b);
        // Queries before the next step must find it where it now is.
        if (b.compoundDirty || b.placed) world.updateSingleAabb(b.body.get());
    }
    b.compoundDirty = false;
    b.placed = false;
    const btTransform at = b.originPose();
    for (ColliderRecord* c : b.triggers) {
        c->object.setWorldTransform(at * c->offset);
        world.updateSingleAabb(&c->object);
    }
}

void PhysicsWorld::Impl::updateMassProperties(BodyRecord& b) {
    btCompoundShape& compound = b.compound;
    const bool hasPlaceholder = compound.getNumChildShapes() > int(b.solids.size());
    if (b.solids.empty() && !hasPlaceholder) compound.addChildShape(btTransform::getIdentity(), &b.placeholder);
    if (!b.solids.empty() && hasPlaceholder) compound.removeChildShape(&b.placeholder);
    compound.recalculateLocalAabb();

    btRigidBody& body = *b.body;
    const btTransform at = b.originPose();
    btCollisionShape* shape = &compound;
    b.centre = btTransform::getIdentity();
    if (b.solids.size() == 1) {
        shape = b.solids.front()->shape.shape();
        b.centre = b.solids.front()->offset;
    }
    if (body.getCollisionShape() != shape) {
        body.setCollisionShape(shape);
        // The pairs keep their place but need collision algorithms for the new shape.
        if (body.getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &dispatcher);
    }
    body.setWorldTransform(at * b.centre);
    body.setInterpolationWorldTransform(at * b.centre);

    float thickness = 0;
    for (ColliderRecord* c : b.solids)
        thickness = thickness == 0 ? c->shape.thickness() : std::min(thickness, c->shape.thickness());
    // Fast bodies sweep a sphere a little smaller than their thinnest part so they do not pass
    // through thin ground in one step.
    body.setCcdMotionThreshold(thickness * 0.5f);
    body.setCcdSweptSphereRadius(thickness * 0.4f);
    int flags = body.getCollisionFlags();
    flags = b.solids.empty() ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                             : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    const float mass = b.kinematic ? 0.0f : std::max(b.rigidbody->mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::applySettings(BodyRecord& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (rb.isKinematic() != b.kinematic) {
        b.kinematic = rb.isKinematic();
        int flags = body.getCollisionFlags();
        flags = b.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                            : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        if (b.kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        // Bullet files bodies as simulated or not when they are added: the next sync adds it again,
        // before the next step, so its overlaps carry on.
        if (b.inWorld) {
            world.removeRigidBody(&body);
            b.inWorld = false;
        }
    }
    applyGravity(b);
    // Drag slows velocity as e^(-drag·t).
    body.setDamping(1 - std::exp(-std::max(rb.drag(), 0.0f)), 1 - std::exp(-std::max(rb.angularDrag(), 0.0f)));
    const RigidbodyConstraints k = rb.constraints();
    using C = RigidbodyConstraints;
    body.setLinearFactor(btVector3(hasFlag(k, C::FreezePositionX) ? 0 : 1, hasFlag(k, C::FreezePositionY) ? 0 : 1,
                                   hasFlag(k, C::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(hasFlag(k, C::FreezeRotationX) ? 0 : 1, hasFlag(k, C::FreezeRotationY) ? 0 : 1,
                                    hasFlag(k, C::FreezeRotationZ) ? 0 : 1));
    b.compoundDirty = true;  // mass and the frozen axes change the mass properties
}

void PhysicsWorld::Impl::applyGravity(BodyRecord& b) {
    btRigidBody& body = *b.body;
    const bool on = b.rigidbody->useGravity();
    body.setFlags(on ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(on ? toBt(owner.gravity()) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::afterStep(bool firstSlice) {
    for (BodyRecord* b : bodies) {
        if (firstSlice) {
            b->previousPosition = b->currentPosition;
            b->previousRotation = b->currentRotation;
        }
        if (!b->inWorld || b->kinematic) continue;
        const bool active = b->body->isActive();
        if (!active && !b->showingBlend) continue;
        const btTransform pose = b->originPose();
        const bool rotates = !hasFlag(b->rigidbody->constraints(), RigidbodyConstraints::FreezeRotation);
        if (active) {
            b->currentPosition = toGlm(pose.getOrigin()) + origin;
            if (rotates) b->currentRotation = glm::normalize(toGlm(pose.getRotation()));
        }
        Transform& t = b->rigidbody->transform();
        t.setPosition(b->currentPosition);
        if (rotates) t.setRotation(b->currentRotation);
        b->chain = walk(t, nullptr);
        b->showingBlend = false;
        for (ColliderRecord* c : b->triggers) {
            c->object.setWorldTransform(pose * c->offset);
            world.updateSingleAabb(&c->object);
        }
    }
}

void PhysicsWorld::Impl::showBetweenSteps(float alpha) {
    for (BodyRecord* b : bodies) {
        const bool blend = b->rigidbody->interpolation() == RigidbodyInterpolation::Interpolate && !b->kinematic;
        if (!b->inWorld || (!blend && !b->showingBlend)) continue;
        Transform& t = b->rigidbody->transform();
        if (!(walk(t, nullptr) == b->chain)) {  // the game placed it: its word wins
            b->showingBlend = false;
            continue;
        }
        const float k = blend ? alpha : 1;
        if (b->previousPosition != b->currentPosition || !blend) t.setPosition(glm::mix(b->previousPosition, b->currentPosition, k));
        if (!hasFlag(b->rigidbody->constraints(), RigidbodyConstraints::FreezeRotation) &&
            (b->previousRotation != b->currentRotation || !blend))
            t.setRotation(glm::slerp(b->previousRotation, b->currentRotation, k));
        b->chain = walk(t, nullptr);
        b->showingBlend = blend;
    }
}

}  // namespace engine
