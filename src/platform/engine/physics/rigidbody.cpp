/*
 * Keeps a body's settings and velocities in the component and passes them on to the physics world
 * while a record exists. Enabling asks the world for a record with a Bullet body; disabling has
 * the velocities copied back and the record deleted. While record_ is set the Bullet body holds
 * the current velocity and the two velocity fields may be out of date; without it the fields
 * count, and the next body starts from them. Setters must store a setting before
 * settingsChanged(), because that call hands over only the component, not the value.
 */
#include "platform/engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/bullet_math.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/world_records.h"
#include "platform/engine/runtime.h"

namespace engine {

using physics_detail::toBt;
using physics_detail::toGlm;

namespace {
// A factor per axis, 0 where the position is frozen and 1 where it is free: with FreezePositionX,
// velocity (3, 2, 5) times (0, 1, 1) leaves (0, 2, 5).
btVector3 frozenAxes(RigidbodyConstraints c) {
    using C = RigidbodyConstraints;
    return btVector3(hasFlag(c, C::FreezePositionX) ? 0 : 1, hasFlag(c, C::FreezePositionY) ? 0 : 1,
                     hasFlag(c, C::FreezePositionZ) ? 0 : 1);
}
}  // namespace

Rigidbody::Rigidbody(const Rigidbody& other) : Cloneable(other) { *this = other; }

Rigidbody& Rigidbody::operator=(const Rigidbody& other) {
    Component::operator=(other);
    mass_ = other.mass_;
    drag_ = other.drag_;
    angularDrag_ = other.angularDrag_;
    useGravity_ = other.useGravity_;
    isKinematic_ = other.isKinematic_;
    interpolation_ = other.interpolation_;
    constraints_ = other.constraints_;
    // Read through the accessors, as the other's own fields can be stale while it has a body.
    // record_ is not copied: a record belongs to one component.
    velocity_ = other.velocity();
    angularVelocity_ = other.angularVelocity();
    settingsChanged();
    return *this;
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { runtime().system<PhysicsWorld>().addBody(*this); }

void Rigidbody::OnDisable() {
    if (record_) runtime().system<PhysicsWorld>().removeBody(*this);
}

void Rigidbody::settingsChanged() {
    if (record_) runtime().system<PhysicsWorld>().bodyChanged(*this);
}

void Rigidbody::setMass(float mass) {
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!(mass > 0)) {
        log("Rigidbody mass must be above 0, not ", mass, "; keeping ", mass_);
        return;
    }
    mass_ = mass;
    settingsChanged();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    settingsChanged();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    settingsChanged();
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    settingsChanged();
}

void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    settingsChanged();
}

void Rigidbody::setInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    settingsChanged();
}

vec3 Rigidbody::velocity() const { return record_ ? toGlm(record_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(vec3 velocity) {
    // Done before the branch, so a velocity stored for a later body respects the frozen axes too.
    velocity = velocity * toGlm(frozenAxes(constraints_));
    if (!record_) {
        velocity_ = velocity;
        return;
    }
    if (isKinematic_) return;
    record_->body->setLinearVelocity(toBt(velocity));
    // Setting a velocity does not wake a sleeping Bullet body; a zero velocity gives no reason to.
    if (velocity != vec3(0)) record_->body->activate(true);
}

vec3 Rigidbody::angularVelocity() const {
    return record_ ? toGlm(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(vec3 velocity) {
    if (!record_) {
        angularVelocity_ = velocity;
        return;
    }
    if (isKinematic_) return;
    record_->body->setAngularVelocity(toBt(velocity) * record_->body->getAngularFactor());
    if (velocity != vec3(0)) record_->body->activate(true);
}

void Rigidbody::addForce(vec3 force, ForceMode mode) {
    if (!record_) {
        log("AddForce on '", gameObject().name(), "' ignored: its rigid body is not active");
        return;
    }
    if (isKinematic_) return;
    btRigidBody& body = *record_->body;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: acceleration 3
            // at mass 4 is force 12, and 12 / 4 is 3 again.
            body.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet applies the linear factor itself to forces and impulses but not to a velocity
            // set directly, hence the product here.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    if (force != vec3(0)) body.activate(true);
}

void Rigidbody::sleep() {
    if (!record_ || isKinematic_) return;
    btRigidBody& body = *record_->body;
    // Cleared first, so that the body does not resume its old motion when it wakes.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (record_ && !isKinematic_) record_->body->activate(true);
}

bool Rigidbody::isSleeping() const {
    return record_ && record_->body->getActivationState() == ISLAND_SLEEPING;
}

vec3 Rigidbody::position() const {
    if (!record_) return transform().position();
    // The body's pose is relative to the simulation origin: a body at z 5 with the origin at z -20
    // stands at z -15 in the world.
    return toGlm(record_->originPose().getOrigin()) + runtime().system<PhysicsWorld>().simulationOrigin();
}

}  // namespace engine
