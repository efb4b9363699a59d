/*
 * Fits a canvas to the screen and lays out the rectangles below it. layout() first sizes, centres
 * and scales a root screen-space canvas, then walks the tree from parent to child, since each
 * rectangle is measured from the one above. Awake() adds the RectTransform without which layout()
 * does nothing, and the canvas stays registered with the UiSystem from OnEnable() to OnDisable().
 */
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

namespace {

// Lays out the active elements below `parent`, whose rectangle is `parentRect` (empty for an
// object without a RectTransform).
void layoutChildren(const Transform& parent, const Rect& parentRect) {
    for (Transform* child : parent.children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        Rect rect;
        if (auto* element = child->gameObject().getComponent<RectTransform>()) {
            element->applyLayout(parentRect);
            rect = element->rectIn(parentRect);
            // Runs before the recursion, so the children's own rectangles are worked out after the
            // group has arranged them.
            if (LayoutGroup* group = element->layoutGroup.get(); group && group->isActiveAndEnabled()) group->arrange(rect);
        }
        layoutChildren(*child, rect);
    }
}

}  // namespace

float Canvas::scaleFactor() const {
    const ScreenInfo& screen = runtime().screen();
    if (!isScreenSpace() || referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 ||
        screen.height <= 0)
        return 1;
    // The smaller ratio is taken so that the whole reference area fits on both axes.
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(float(screen.width) / referenceResolution.x, float(screen.height) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log2 lets opposite ratios cancel: a 2000x500 screen on a 1000x1000 reference
    // gives 1 and -1, so a match of 0.5 yields scale 1, where a plain average of 2 and 0.5 would
    // give 1.25.
    const float byWidth = std::log2(float(screen.width) / referenceResolution.x);
    const float byHeight = std::log2(float(screen.height) / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

bool Canvas::isRoot() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().getComponentInParent<Canvas>();
}

void Canvas::layout() {
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return;
    if (isScreenSpace() && isRoot()) {
        const ScreenInfo& screen = runtime().screen();
        const float scale = scaleFactor();
        // Divided by the scale that the transform gets below, so the scaled rectangle covers the
        // screen exactly: 2000 pixels at scale 2 make a width of 1000.
        const vec2 size = vec2(float(screen.width), float(screen.height)) / scale;
        const vec3 centre(float(screen.width) * 0.5f, float(screen.height) * 0.5f, 0);
        // Written only on change, so the transform's version stays put in a still frame.
        if (rect->sizeDelta != size) rect->sizeDelta = size;
        rect->anchorMin = rect->anchorMax = rect->pivot = vec2(0.5f);
        if (transform().position() != centre) transform().setPosition(centre);
        if (transform().localScale() != vec3(scale)) transform().setLocalScale(vec3(scale));
        if (transform().rotation() != quat(1, 0, 0, 0)) transform().setRotation(quat(1, 0, 0, 0));
    }
    layoutChildren(transform(), rect->rect());
}

void Canvas::Awake() {
    if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
}

void Canvas::OnEnable() {
    runtime().system<UiSystem>().addCanvas(*this);
    layout();
}

void Canvas::OnDisable() { runtime().system<UiSystem>().removeCanvas(*this); }

}  // namespace engine
