#pragma once
// Base of the shapes that take part in physics. A collider on an object with a Rigidbody (on the
// object or an ancestor) moves with that body; any other collider is static but follows its object's
// transform. A trigger reports overlaps instead of pushing back.
//
// The physics world learns of a collider when it becomes enabled and active, and forgets it (and all
// its overlaps, without exit callbacks) when it is disabled or its object deactivated.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/bounds.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct ColliderRecord;
}

// The shape a collider stands for, in its object's local space (scale not yet applied).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    vec3 center{0};
    vec3 size{1};       // box: full size
    float radius = 0.5f;  // sphere, capsule
    float height = 2;     // capsule: end to end, caps included; below 2 × radius it is a sphere
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
public:
    Collider() { collider_ = true; }
    Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) { collider_ = true; }
    Collider& operator=(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    // World-space box around the shape, from the object's current transform.
    Bounds bounds() const;
    vec3 closestPointOnBounds(vec3 point) const;
    // The body this collider moves with: the nearest enabled Rigidbody on its object or above.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shape settings changed: the physics world rebuilds the shape before its next step or query.
    void shapeChanged();
    template <class T>
    void setShapeField(T& field, T value) {
        field = value;
        shapeChanged();
    }

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    physics_detail::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
