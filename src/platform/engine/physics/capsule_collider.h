#pragma once
// A capsule along one local axis (`direction` 0 x, 1 y, 2 z): `height` runs end to end, caps
// included. A height below twice the radius (0 included) makes it a sphere of `radius`. Centre and
// height may change at any time; the physics world picks the change up before its next step.

#include "platform/engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    vec3 center() const { return center_; }
    void setCenter(vec3 center) { setShapeField(center_, center); }
    float radius() const { return radius_; }
    void setRadius(float radius) { setShapeField(radius_, radius); }
    float height() const { return height_; }
    void setHeight(float height) { setShapeField(height_, height); }
    int direction() const { return direction_; }
    // 0, 1 or 2; anything else is logged and ignored.
    void setDirection(int axis);

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Capsule,
                .center = center_,
                .radius = radius_,
                .height = height_,
                .direction = direction_};
    }

private:
    vec3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
