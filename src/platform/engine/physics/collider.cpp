/*
 * Connects a collider to the physics world and works out its world-space box. Enabling registers
 * it and disabling removes it; while it has a record, changed settings are passed on through
 * shapeChanged(). bounds() is computed afresh from shape() and the transform, without asking the
 * physics world.
 */
#include "platform/engine/physics/collider.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/runtime.h"

namespace engine {

Collider& Collider::operator=(const Collider& other) {
    Component::operator=(other);
    // record_ is left as it is, since this collider keeps its own place in the world.
    isTrigger_ = other.isTrigger_;
    shapeChanged();  // the derived class's fields follow this
    return *this;
}

Collider::~Collider() = default;

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (record_) runtime().system<PhysicsWorld>().colliderChanged(*this);
}

void Collider::OnEnable() { runtime().system<PhysicsWorld>().addCollider(*this); }

void Collider::OnDisable() {
    if (record_) runtime().system<PhysicsWorld>().removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    const ColliderShape s = shape();
    const Transform& t = transform();
    const glm::mat4 m = t.localToWorld();
    const glm::mat3 basis(m);
    const vec3 scale = glm::abs(t.lossyScale());
    Bounds b;
    b.center = vec3(m * vec4(s.center, 1));
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // With the basis made absolute, the reach of the three local axes adds up on each
            // world axis: a cube of size 2 turned 45 degrees about y gets extents of about 1.41,
            // 1, 1.41.
            const glm::mat3 a(glm::abs(basis[0]), glm::abs(basis[1]), glm::abs(basis[2]));
            b.extents = a * (glm::abs(s.size) * 0.5f);
            break;
        }
        case ColliderShape::Kind::Sphere:
            b.extents = vec3(std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}));
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            const float radius = std::abs(s.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // Half the distance between the cap centres: height 2 and radius 0.5 at scale 1 give
            // 0.5, so the upright extents are 0.5, 1, 0.5. Clamping at 0 leaves a sphere.
            const float halfSegment = std::max(std::abs(s.height) * scale[axis] * 0.5f - radius, 0.0f);
            vec3 along(0);
            along[axis] = 1;
            b.extents = glm::abs(t.rotation() * along) * halfSegment + vec3(radius);
            break;
        }
    }
    return b;
}

vec3 Collider::closestPointOnBounds(vec3 point) const { return bounds().closestPoint(point); }

}  // namespace engine
