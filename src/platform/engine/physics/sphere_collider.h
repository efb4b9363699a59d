#pragma once
// A sphere of `radius` around `center`; the largest scale axis scales the radius.

#include "platform/engine/physics/collider.h"

namespace engine {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    vec3 center() const { return center_; }
    void setCenter(vec3 center);
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape shape() const override;

private:
    vec3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace engine
