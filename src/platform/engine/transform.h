#pragma once
// Placement of one scene object: local position, rotation and scale under its parent, with the
// world values derived through the parents on demand.

#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform() override;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Transform* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    // Moves this object under `parent` (nullptr: to the scene root). With `worldPositionStays`
    // the world placement is kept, otherwise the local values are.
    void setParent(Transform* parent, bool worldPositionStays = true);
    // Finds a descendant by a relative path "A/B/C", inactive ones included.
    Transform* find(std::string_view path) const;

    vec3 localPosition() const { return localPosition_; }
    quat localRotation() const { return localRotation_; }
    vec3 localScale() const { return localScale_; }
    void setLocalPosition(vec3 p) { localPosition_ = p; changed(); }
    void setLocalRotation(quat q) { localRotation_ = q; changed(); }
    void setLocalScale(vec3 s) { localScale_ = s; changed(); }
    vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }

    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
    void setPosition(vec3 world);
    void setRotation(quat world);
    vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(vec3 degrees) { setRotation(eulerToQuat(degrees)); }

    vec3 forward() const { return rotation() * vec3(0, 0, 1); }
    vec3 right() const { return rotation() * vec3(1, 0, 0); }
    vec3 up() const { return rotation() * vec3(0, 1, 0); }

    void translate(vec3 delta, Space space = Space::Self);
    void rotate(vec3 eulerDegrees, Space space = Space::Self);
    void rotate(vec3 axis, float degrees, Space space = Space::Self);
    void rotate(quat rotation, Space space = Space::Self);
    void lookAt(vec3 worldTarget, vec3 worldUp = vec3(0, 1, 0));

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    vec3 transformPoint(vec3 local) const { return vec3(localToWorld() * vec4(local, 1)); }
    vec3 inverseTransformPoint(vec3 world) const { return vec3(worldToLocal() * vec4(world, 1)); }
    vec3 transformDirection(vec3 local) const { return rotation() * local; }
    vec3 inverseTransformDirection(vec3 world) const { return glm::inverse(rotation()) * world; }

    // Bumped on every change of this transform's own local values or parent.
    uint32_t version() const { return version_; }

    // Tracked things (the physics world's colliders) in this subtree, itself included: a change of
    // a transform with any below it is noted with the runtime (Runtime::takeTrackedMoves), so
    // their owner looks only at what may have moved. Counted along the parents, and carried along
    // when the transform moves to another parent.
    void track(int delta);
    uint32_t trackedBelow() const { return trackedBelow_; }

private:
    friend class Runtime;
    bool onlyShifts() const;
    void changed() {
        ++version_;
        if (trackedBelow_ != 0 && !moveNoted_) noteMove();
    }
    void noteMove();
    void attachTo(Transform* parent);
    void detachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1};
    uint32_t version_ = 0;
    uint32_t trackedBelow_ = 0;
    bool moveNoted_ = false;  // in the runtime's list of tracked moves
};

}  // namespace engine
