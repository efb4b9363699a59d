#pragma once
// A simulated body. The colliders on its object and its children (those without a nearer body of
// their own) make up its shape; solid ones push, triggers report overlaps.
//
// Writing the object's transform moves the body there before the next physics step or query, and
// keeps its velocity. After each step the body's pose is written back to the transform.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct BodyRecord;
}

enum class ForceMode {
    Force,           // newtons: scaled by 1 / mass and the step length
    Acceleration,    // scaled by the step length, mass ignored
    Impulse,         // scaled by 1 / mass, applied at once
    VelocityChange,  // added to the velocity at once, mass ignored
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

enum class RigidbodyInterpolation {
    None,         // the transform shows the pose of the last physics step
    Interpolate,  // frames between steps show the pose blended from the last two steps
};

class Rigidbody final : public Cloneable<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    Rigidbody& operator=(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation mode);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    vec3 velocity() const;
    void setVelocity(vec3 velocity);
    vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(vec3 velocity);
    void addForce(vec3 force, ForceMode mode = ForceMode::Force);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // World position of the body as the physics world holds it.
    vec3 position() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void settingsChanged();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    vec3 velocity_{0};         // kept while the body is out of the world
    vec3 angularVelocity_{0};
    physics_detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
