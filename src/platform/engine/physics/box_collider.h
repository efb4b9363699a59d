#pragma once
// A box: `size` is its full size along the object's local axes, around `center`.

#include "platform/engine/physics/collider.h"

namespace engine {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    vec3 center() const { return center_; }
    void setCenter(vec3 center) { setShapeField(center_, center); }
    vec3 size() const { return size_; }
    void setSize(vec3 size) { setShapeField(size_, size); }

    ColliderShape shape() const override { return {.kind = ColliderShape::Kind::Box, .center = center_, .size = size_}; }

private:
    vec3 center_{0};
    vec3 size_{1};
};

}  // namespace engine
