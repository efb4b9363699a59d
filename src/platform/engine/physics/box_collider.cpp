/*
 * Setters store the new value before reporting the change; shape() describes the box in local
 * space, with scale not yet applied.
 */
#include "platform/engine/physics/box_collider.h"

namespace engine {

void BoxCollider::setCenter(vec3 center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(vec3 size) {
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace engine
