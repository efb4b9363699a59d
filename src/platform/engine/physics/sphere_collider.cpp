/*
 * Stores a sphere's centre and radius and packs them into a ColliderShape on request.
 */
#include "platform/engine/physics/sphere_collider.h"

namespace engine {

void SphereCollider::setCenter(vec3 center) {
    center_ = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    // Unscaled: place() hands the transform's lossy scale to the shape build separately.
    s.radius = radius_;
    return s;
}

}  // namespace engine
