/*
 * Derives world placement from local values by walking up the parents on each call, and turns
 * world values given to the setters back into local ones. No world value is cached, so a change to
 * a parent needs no update below it. attachTo() and detachFromParent() change the parent link and
 * the child list together and carry the tracked count along; setParent() only checks the request
 * and leaves the move to the runtime.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"

namespace engine {

Transform::~Transform() {
    // The runtime still lists this transform among the tracked moves, so it has to be taken out
    // before it is gone.
    if (moveNoted_) owner_->runtime().forgetTrackedMove(*this);
}

void Transform::track(int delta) {
    // A negative delta works through unsigned wrap-around: 5 + uint32_t(-2) gives 3.
    for (Transform* t = this; t; t = t->parent_) t->trackedBelow_ += uint32_t(delta);
}

void Transform::noteMove() {
    moveNoted_ = true;
    owner_->runtime().noteTrackedMove(*this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A transform counts as a child of itself, which is how setParent() also refuses to put one under
// itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return size_t(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index is a place in the list after removal: in A, B, C, moving A to 1 gives B, A, C. Too
    // large an index means last.
    s.insert(s.begin() + std::min(index, s.size()), this);
}

void Transform::attachTo(Transform* parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    if (trackedBelow_ != 0) parent->track(int(trackedBelow_));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Done while parent_ is still set, as the walk up to the old ancestors starts there.
    if (trackedBelow_ != 0) parent_->track(-int(trackedBelow_));
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    owner_->runtime().reparent(*owner_, parent, worldPositionStays);
}

// Each pass matches one name among direct children and takes the first, without going back to try
// a later namesake. An empty path gives this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = vec4(localPosition_, 1);
    return m;
}

// Most parents on a track neither turn nor scale: placing something below them only shifts it.
bool Transform::onlyShifts() const { return localRotation_ == quat(1, 0, 0, 0) && localScale_ == vec3(1); }

glm::mat4 Transform::localToWorld() const {
    glm::mat4 m = localMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) {
        // A pure shift changes only the last column, so adding to it replaces a full product; the
        // 0 keeps its w at 1.
        if (p->onlyShifts())
            m[3] += vec4(p->localPosition_, 0);
        else
            m = p->localMatrix() * m;
    }
    return m;
}

vec3 Transform::position() const {
    vec3 p = localPosition_;
    for (const Transform* t = parent_; t; t = t->parent_)
        p = t->onlyShifts() ? t->localPosition_ + p : t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
    return p;
}

quat Transform::rotation() const {
    quat q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

// Multiplies axis by axis and ignores rotations, so it is only approximate below a turned parent
// with uneven scale.
vec3 Transform::lossyScale() const {
    vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::setPosition(vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setRotation(quat world) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

void Transform::translate(vec3 delta, Space space) {
    if (space == Space::Self) delta = rotation() * delta;
    setPosition(position() + delta);
}

void Transform::rotate(vec3 eulerDegrees, Space space) { rotate(eulerToQuat(eulerDegrees), space); }

void Transform::rotate(vec3 axis, float degrees, Space space) {
    rotate(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)), space);
}

void Transform::rotate(quat r, Space space) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(glm::normalize(localRotation_ * r));
    else
        setRotation(glm::normalize(r * rotation()));
}

void Transform::lookAt(vec3 worldTarget, vec3 worldUp) {
    setRotation(lookRotation(worldTarget - position(), worldUp));
}

}  // namespace engine
