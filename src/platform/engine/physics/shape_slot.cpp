/*
 * Builds a collider's Bullet shape inside the slot's own storage and answers point and sphere
 * tests from the sizes worked out there. build() has to run before the shape, its local transform
 * or the tests mean anything, and each build replaces all three together. Because shape_ points
 * into storage_, the shape lives no longer than the slot and must never be deleted through the
 * pointer.
 */
#include "platform/engine/physics/shape_slot.h"

#include <cmath>

#include "platform/engine/physics/bullet_math.h"

namespace engine::physics_detail {
namespace {
// Lower limit for half sizes and radii, so a zero size or scale still gives a shape with some
// volume.
constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;

// Turns the capsule's y axis onto the chosen axis.
btQuaternion axisTurn(int direction) {
    // Turning -90 degrees about z takes +y to +x; below, +90 degrees about x takes +y to +z.
    if (direction == 0) return btQuaternion(btVector3(0, 0, 1), -SIMD_HALF_PI);
    if (direction == 2) return btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI);
    return btQuaternion::getIdentity();
}
}  // namespace

void ShapeSlot::clear() {
    if (shape_) shape_->~btCollisionShape();
    shape_ = nullptr;
}

void ShapeSlot::build(const ColliderShape& desc, vec3 scale) {
    const vec3 s = glm::abs(scale);
    // Saved before clear() destroys the shape that holds it, and put on the new one at the end.
    void* user = shape_ ? shape_->getUserPointer() : nullptr;
    clear();
    kind_ = desc.kind;
    btQuaternion turn = btQuaternion::getIdentity();
    switch (desc.kind) {
        case ColliderShape::Kind::Box: {
            const vec3 h = glm::max(glm::abs(desc.size) * s * 0.5f, vec3(kMinSize));
            half_ = toBt(h);
            auto* box = new (storage_) btBoxShape(half_);
            // Thin boxes get a smaller margin: a smallest half size of 0.05 gives 0.025, while
            // from 0.08 up it stays 0.04.
            box->setMargin(std::min(kBoxMargin, std::min({h.x, h.y, h.z}) * 0.5f));
            shape_ = box;
            break;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot stretch, so the largest axis scale sets its radius.
            radius_ = std::max(std::abs(desc.radius) * std::max({s.x, s.y, s.z}), kMinSize);
            shape_ = new (storage_) btSphereShape(radius_);
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(desc.direction, 0, 2);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            radius_ = std::max(std::abs(desc.radius) * across, kMinSize);
            // The height includes both round ends: height 2 and radius 0.5 at scale 1 leave a half
            // segment of 0.5. A height below twice the radius leaves 0, which is a sphere.
            halfSegment_ = std::max(std::abs(desc.height) * along * 0.5f - radius_, 0.0f);
            shape_ = new (storage_) btCapsuleShape(radius_, halfSegment_ * 2);
            turn = axisTurn(axis);
            break;
        }
    }
    shape_->setUserPointer(user);
    // The centre takes the signed scale, unlike the sizes, so a mirrored object has its offset
    // mirrored too.
    local_ = btTransform(turn, toBt(desc.center * scale));
}

float ShapeSlot::thickness() const {
    if (kind_ == ColliderShape::Kind::Box) return std::min({half_.x(), half_.y(), half_.z()});
    return radius_;
}

bool ShapeSlot::containsPoint(const btVector3& p) const {
    switch (kind_) {
        case ColliderShape::Kind::Box:
            return std::abs(p.x()) < half_.x() && std::abs(p.y()) < half_.y() && std::abs(p.z()) < half_.z();
        case ColliderShape::Kind::Sphere:
            return p.length2() < radius_ * radius_;
        case ColliderShape::Kind::Capsule: {
            // The nearest point of the axis segment: with a half segment of 0.5, y 0.8 is measured
            // from 0.5 and y 0.2 from its own height.
            const btVector3 onAxis(0, std::clamp(p.y(), -halfSegment_, halfSegment_), 0);
            return (p - onAxis).length2() < radius_ * radius_;
        }
    }
    return false;
}

bool ShapeSlot::touchesSphere(const btVector3& c, float r) const {
    switch (kind_) {
        case ColliderShape::Kind::Box: {
            // A centre inside the box clamps to itself, so its distance is 0 and it counts as
            // touching.
            const btVector3 nearest(std::clamp(c.x(), -half_.x(), half_.x()), std::clamp(c.y(), -half_.y(), half_.y()),
                                    std::clamp(c.z(), -half_.z(), half_.z()));
            return (c - nearest).length2() <= r * r;
        }
        case ColliderShape::Kind::Sphere:
            return c.length2() <= (r + radius_) * (r + radius_);
        case ColliderShape::Kind::Capsule: {
            const btVector3 onAxis(0, std::clamp(c.y(), -halfSegment_, halfSegment_), 0);
            return (c - onAxis).length2() <= (r + radius_) * (r + radius_);
        }
    }
    return false;
}

}  // namespace engine::physics_detail
