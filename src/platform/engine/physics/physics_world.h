#pragma once
// The physics world of a runtime, on Bullet: one step after every FixedUpdate pass, then the
// contact and trigger callbacks of that step; ray casts and overlap queries at any time.
//
// Moving frame: the object that carries most colliders (the track) may slide every frame. Give it to
// setMovingFrame() and the world simulates in its frame: colliders below it are never touched while
// only it moves, everything else is converted on the way in and out. It must only translate while
// it moves; a rotation or scale change of it is honoured but re-places everything below it. A slide
// within one step is swept in slices (maxFrameShiftPerSlice), so fast tracks still touch the bodies.

#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/runtime.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal,  // as PhysicsWorld::queriesHitTriggers says
    Ignore,
    Collide,
};

struct RaycastHit {
    vec3 point{0};
    vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject() const;
    Transform* transform() const;
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsWorld final : public RuntimeSystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    vec3 gravity() const { return gravity_; }
    void setGravity(vec3 gravity);
    // Whether queries asked with UseGlobal report triggers (on by default).
    bool queriesHitTriggers = true;

    // A step in which the moving frame slid further than this is taken in slices, each with the
    // frame a part of the way along, so a collider it carries cannot pass a body between samples.
    // 0 turns slicing off.
    float maxFrameShiftPerSlice = 0.4f;

    void setMovingFrame(Transform* root);
    Transform* movingFrame() const;
    // Where the simulation frame's origin stood in the world at the last sync.
    vec3 simulationOrigin() const;

    // The nearest collider the ray meets within `maxDistance` (kInfinity: no limit). A collider the
    // ray starts inside is not reported.
    bool raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool raycast(vec3 origin, vec3 direction, float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills `out` (cleared first) with every collider touching the sphere, in a stable order.
    void overlapSphere(vec3 center, float radius, std::vector<Collider*>& out, LayerMask layerMask = kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // From now on the two colliders never meet: no contact, no push and no trigger report between
    // them. A solid collider of a body with several is a part of the body's shape, so the rule
    // holds for it only while it is its body's one solid collider.
    void ignoreCollision(Collider& a, Collider& b);

    // Runtime moments.
    void fixedStep(float dt) override;
    void update(float dt) override;

    // Called by the components as they are enabled, disabled and changed.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodyChanged(Rigidbody& body);

    struct Impl;

private:
    Runtime& runtime_;
    vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
