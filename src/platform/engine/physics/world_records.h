#pragma once
// What the physics world keeps for each collider and body it knows.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/physics/shape_slot.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

struct BodyRecord;

// Bullet user index of a collision object: whose record its user pointer is.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// Where a transform chain ends when walking up from an object.
enum class ChainEnd : uint8_t { SceneRoot, MovingFrame, Body };

struct Chain {
    uint64_t hash = 0;   // of every transform walked and its version: changes when any of them moves
    uint64_t links = 0;  // of every transform walked: changes when it hangs from other parents
    ChainEnd end = ChainEnd::SceneRoot;
    bool operator==(const Chain& other) const { return hash == other.hash && end == other.end; }
};

struct ColliderRecord {
    enum class Mode : uint8_t {
        Unplaced,     // waiting for the next sync to find its body and enter the world
        Static,       // own collision object, no body
        BodySolid,    // part of its body's shape
        BodyTrigger,  // own collision object that follows its body
    };

    Collider* collider = nullptr;
    uint32_t serial = 0;  // creation order: fixes the order of everything reported
    size_t index = 0;     // in the world's record list
    Mode mode = Mode::Unplaced;
    bool trigger = false;
    bool shapeDirty = true;
    bool dirty = true;     // a transform on its chain may have changed: walk it at the next sync
    bool entered = false;  // in the Bullet world (or its body's compound)
    bool queued = false;   // in the world's list of records the next sync looks at
    bool badPose = false;  // its transform holds no usable numbers: left where it was
    BodyRecord* body = nullptr;
    Chain chain;
    vec3 builtScale{0};
    ShapeSlot shape;
    btTransform offset = btTransform::getIdentity();  // in the body's frame (body modes)
    btCollisionObject object;                         // Static and BodyTrigger modes
};

// A body with one solid collider uses that collider's shape directly, its centre of mass at the
// shape's centre (Bullet's compound shapes cost an allocation for every new pair they meet); with
// several it uses a compound of them around its object's origin.
struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    bool inWorld = false;
    bool compoundDirty = true;  // solids or their placement changed: shape and mass properties to redo
    bool placed = false;        // moved by the last sync: its bounds need refreshing
    bool badPose = false;       // its transform holds no usable numbers: left where it was
    bool kinematic = false;
    Chain chain;
    btCompoundShape compound{false};
    btSphereShape placeholder{0.001f};  // keeps a body without solid colliders in the broadphase
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> solids;
    std::vector<ColliderRecord*> triggers;
    btTransform centre = btTransform::getIdentity();  // Bullet's body frame in the object's frame

    bool direct() const { return body->getCollisionShape() != &compound; }
    // Where the object's origin stands in the simulation frame.
    btTransform originPose() const { return body->getWorldTransform() * centre.inverse(); }
    // The collider a contact or ray reported on `childIndex` of this body.
    ColliderRecord* childAt(int childIndex) const {
        if (direct()) return solids.empty() ? nullptr : solids.front();
        if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return nullptr;
        return static_cast<ColliderRecord*>(compound.getChildShape(childIndex)->getUserPointer());
    }
    // Where a solid collider's shape stands in the simulation frame.
    btTransform shapePose(const ColliderRecord& c) const { return originPose() * c.offset; }

    btVector3 velocityBeforeStep{0, 0, 0};
    // Interpolation: world poses at the end of the last two steps.
    vec3 previousPosition{0}, currentPosition{0};
    quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
    bool showingBlend = false;  // the transform shows a blend, not the last step's pose
};

}  // namespace engine::physics_detail
