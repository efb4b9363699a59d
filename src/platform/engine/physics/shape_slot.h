#pragma once
// The Bullet shape of one collider, rebuilt in place when its size changes so that resizing (a
// capsule shrinking for a slide) allocates nothing. Also answers exact point and sphere tests in
// the shape's own frame, for queries.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <new>

#include "platform/engine/physics/collider.h"

namespace engine::physics_detail {

class ShapeSlot {
public:
    ShapeSlot() = default;
    ShapeSlot(const ShapeSlot&) = delete;
    ShapeSlot& operator=(const ShapeSlot&) = delete;
    ~ShapeSlot() { clear(); }

    // Builds the shape for `desc` under the object's world `scale`; the same Bullet object is reused.
    void build(const ColliderShape& desc, vec3 scale);
    btCollisionShape* shape() { return shape_; }
    // Where the shape sits in its object's frame (centre, scaled, and the capsule's axis).
    const btTransform& local() const { return local_; }
    // Smallest half size, for continuous collision settings.
    float thickness() const;

    // Tests in the shape's frame (after local()); a point on the surface is not inside.
    bool containsPoint(const btVector3& p) const;
    bool touchesSphere(const btVector3& center, float radius) const;

private:
    void clear();

    alignas(16) unsigned char storage_[std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape)})];
    btCollisionShape* shape_ = nullptr;
    ColliderShape::Kind kind_ = ColliderShape::Kind::Box;
    btVector3 half_{0, 0, 0};  // box half size
    float radius_ = 0;         // sphere and capsule radius
    float halfSegment_ = 0;    // capsule: half the length of its axis segment (along local y)
    btTransform local_ = btTransform::getIdentity();
};

}  // namespace engine::physics_detail
