/*
 * Turns anchors, pivot and size into a rectangle and a local position on the Transform. The
 * position lives in two places, anchored_ and the Transform, and the Transform's version decides
 * which one counts. Every write here records the version it leaves behind, so a different version
 * later means other code moved the element. Sizes are not stored but worked out from the parent's
 * on request.
 */
#include "platform/engine/ui/rect_transform.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {

Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) return {};
    const auto* rect = parent->gameObject().getComponent<RectTransform>();
    return rect ? rect->rect() : Rect{};
}

// Recurses upward through parentRect until a parent has no RectTransform, so a deep element costs
// one step per level.
Rect RectTransform::rect() const { return rectIn(parentRect()); }

Rect RectTransform::rectIn(const Rect& parent) const {
    // With a parent 480 wide, anchors 0 and 1 and sizeDelta -20, the width is 460; pivot 0.5 then
    // puts the left edge at -230.
    const vec2 size = parent.size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

vec2 RectTransform::anchorPoint(const Rect& parent) const {
    // When the anchors differ, the pivot picks the point between them: anchors 0 and 1 with pivot
    // 0.25 give a quarter of the parent's width.
    return parent.min() + parent.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

vec2 RectTransform::anchoredPosition() const { return anchoredPositionIn(parentRect()); }

vec2 RectTransform::anchoredPositionIn(const Rect& parent) const {
    // Moved by other code since the last layout (or before the first): the Transform holds the truth.
    const uint32_t version = transform().version();
    // Before the first layout, version 0 stands for an untouched Transform, so anchored_ is used.
    if (applied_ ? version != appliedVersion_ : version != 0)
        return vec2(transform().localPosition()) - anchorPoint(parent);
    return anchored_;
}

void RectTransform::setAnchoredPosition(vec2 position) {
    anchored_ = position;
    const vec2 local = anchorPoint(parentRect()) + position;
    transform().setLocalPosition(vec3(local, transform().localPosition().z));
    // Read after the write, or the element's own move would look like one made by other code.
    appliedVersion_ = transform().version();
    applied_ = true;
}

void RectTransform::stretchToParent() {
    anchorMin = vec2(0);
    anchorMax = vec2(1);
    pivot = vec2(0.5f);
    sizeDelta = vec2(0);
    // Must come last: the anchor point depends on the anchors and pivot set above.
    setAnchoredPosition(vec2(0));
}

void RectTransform::applyLayout(const Rect& parent) {
    // Has to run before appliedVersion_ is renewed below, which would hide a move by other code.
    anchored_ = anchoredPositionIn(parent);
    const vec3 current = transform().localPosition();
    const vec3 wanted(anchorPoint(parent) + anchored_, current.z);
    if (wanted != current) transform().setLocalPosition(wanted);
    appliedVersion_ = transform().version();
    applied_ = true;
}

void RectTransform::worldCorners(vec3 corners[4]) const {
    const Rect r = rect();
    const glm::mat4 toWorld = transform().localToWorld();
    const vec2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = vec3(toWorld * vec4(local[i], 0, 1));
}

Rect RectTransform::screenRect() const {
    vec3 corners[4];
    worldCorners(corners);
    // Taking the extremes of all corners keeps the box right for a rotated element, whose first
    // corner need not be the lowest.
    vec2 lo(corners[0]), hi(corners[0]);
    for (const vec3& c : corners) {
        lo = glm::min(lo, vec2(c));
        hi = glm::max(hi, vec2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::Awake() {
    if (!applied_) applyLayout();
}

}  // namespace engine
