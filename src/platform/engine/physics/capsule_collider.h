#pragma once
// A capsule along one local axis (`direction` 0 x, 1 y, 2 z): `height` runs end to end, caps
// included. A height below twice the radius (0 included) makes it a sphere of `radius`. Centre and
// height may change at any time; the physics world picks the change up before its next step.

#include "platform/engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    vec3 center() const { return center_; }
    void setCenter(vec3 center);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

    ColliderShape shape() const override;

private:
    vec3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
