#pragma once
// A sphere of `radius` around `center`; the largest scale axis scales the radius.

#include "platform/engine/physics/collider.h"

namespace engine {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    vec3 center() const { return center_; }
    void setCenter(vec3 center) { setShapeField(center_, center); }
    float radius() const { return radius_; }
    void setRadius(float radius) { setShapeField(radius_, radius); }

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Sphere, .center = center_, .radius = radius_};
    }

private:
    vec3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace engine
