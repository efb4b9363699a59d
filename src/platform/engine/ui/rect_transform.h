#pragma once
// Placement of a UI element inside its parent's rectangle. The anchors (0..1 of the parent's
// size) fix where the element hangs; sizeDelta adds to the size the anchors span; the pivot
// (0..1 of the element's own size) is the point anchoredPosition places, relative to the anchor
// point. The element's Transform carries the result (local position in the parent's units), so
// moving the Transform directly moves the element too. Under a screen-space canvas world
// coordinates are screen pixels, origin at the bottom left.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/render/rect.h"
#include "platform/engine/ui/layout_group.h"

namespace engine {

class RectTransform final : public Cloneable<RectTransform> {
public:
    vec2 anchorMin{0.5f};
    vec2 anchorMax{0.5f};
    vec2 pivot{0.5f};
    vec2 sizeDelta{100, 100};

    vec2 anchoredPosition() const;
    void setAnchoredPosition(vec2 position);

    // Fills the parent: anchors at the corners, no extra size, centred.
    void stretchToParent();

    // The element's rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    // The parent element's rectangle, or an empty one when the parent has no RectTransform.
    Rect parentRect() const;
    // The four corners in world space: bottom left, top left, top right, bottom right.
    void worldCorners(vec3 corners[4]) const;
    // The box around the world corners, in the x-y plane (screen pixels under a screen canvas).
    Rect screenRect() const;
    bool containsScreenPoint(vec2 point) const { return screenRect().contains(point); }

    // Writes the placement into the Transform: called for each element when its canvas is laid
    // out, after the parent's size is known. A Transform moved by other code keeps its place.
    void applyLayout() { applyLayout(parentRect()); }
    void applyLayout(const Rect& parent);
    // The rectangle for a given parent rectangle (what rect() gives under that parent).
    Rect rectIn(const Rect& parent) const;

    void Awake() override;

    // The object's layout group, which the layout asks to arrange what lies below (none: the
    // elements keep their own anchors). Set by the group itself.
    Ref<LayoutGroup> layoutGroup;

private:
    // The anchor reference point in the parent's local space.
    vec2 anchorPoint(const Rect& parent) const;
    vec2 anchoredPositionIn(const Rect& parent) const;

    vec2 anchored_{0};
    uint32_t appliedVersion_ = 0;
    bool applied_ = false;
};

}  // namespace engine
