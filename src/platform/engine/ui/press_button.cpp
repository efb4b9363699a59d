#include "platform/engine/ui/press_button.h"

#include <limits>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/box_collider_2d.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

namespace {

// The last element in drawing order (parents before children, siblings in order) that catches
// presses at `point`: the one drawn on top.
void topmostHit(GameObject& object, vec2 point, GameObject*& hit) {
    if (!object.activeInHierarchy()) return;
    if (auto* graphic = object.getComponent<Graphic>(); graphic && graphic->isActiveAndEnabled() &&
                                                        graphic->raycastTarget && graphic->effectiveAlpha() > 0) {
        auto* rect = object.getComponent<RectTransform>();
        if (rect && rect->containsScreenPoint(point) && CanvasGroup::allowsRaycasts(object)) hit = &object;
    }
    for (Transform* child : object.transform().children()) topmostHit(child->gameObject(), point, hit);
}

// The topmost UI element under the point on the topmost screen canvas that has one.
GameObject* uiElementAt(Runtime& runtime, vec2 point) {
    UiSystem& ui = runtime.system<UiSystem>();
    ui.layoutAll();
    for (Canvas* canvas : ui.canvases()) {
        if (!canvas->isRoot() || !canvas->isScreenSpace()) continue;
        GameObject* hit = nullptr;
        topmostHit(canvas->gameObject(), point, hit);
        if (hit) return hit;
    }
    return nullptr;
}

// The point on the collider's plane under the screen point, seen through the main camera.
bool pointOnPlane(Runtime& runtime, const BoxCollider2D& collider, vec2 point, vec3& world, float& depth) {
    Camera* camera = Camera::main(runtime);
    if (!camera) return false;
    const vec2 screen(float(runtime.screen().width), float(runtime.screen().height));
    const vec3 from = camera->screenToWorldPoint(vec3(point, camera->nearClipPlane), screen);
    const vec3 to = camera->screenToWorldPoint(vec3(point, camera->farClipPlane), screen);
    const vec3 normal = collider.transform().forward();
    const float along = glm::dot(to - from, normal);
    if (std::abs(along) < 1e-6f) return false;
    const float t = glm::dot(collider.transform().position() - from, normal) / along;
    if (t < 0 || t > 1) return false;
    world = from + (to - from) * t;
    depth = t;
    return true;
}

bool pressCollider(Runtime& runtime, vec2 point) {
    std::vector<BoxCollider2D*> colliders;
    runtime.findObjectsOfType(colliders);
    BoxCollider2D* best = nullptr;
    float bestDepth = std::numeric_limits<float>::max();
    for (BoxCollider2D* collider : colliders) {
        if (!collider->isActiveAndEnabled()) continue;
        const Canvas* canvas = collider->gameObject().getComponentInParent<Canvas>();
        vec3 world(point, collider->transform().position().z);
        float depth = -1;  // on a screen canvas: in front of everything in the world
        if (!(canvas && canvas->isScreenSpace()) && !pointOnPlane(runtime, *collider, point, world, depth)) continue;
        if (collider->overlapPoint(world) && depth < bestDepth) {
            best = collider;
            bestDepth = depth;
        }
    }
    if (!best) return false;
    runtime.sendMessage(best->gameObject(), "OnMouseDown");
    return true;
}

}  // namespace

std::string pathOf(const Transform& transform) {
    std::string path = transform.gameObject().name();
    for (const Transform* up = transform.parent(); up; up = up->parent()) path = up->gameObject().name() + "/" + path;
    return path;
}

bool pressButton(Runtime& runtime, std::string_view path) {
    if (runtime.input().recording()) runtime.input().note(InputEvent::named(InputEvent::Kind::PressButton, std::string(path)));
    GameObject* object = runtime.find(path);
    if (!object) {
        if (runtime.findAnywhere(path))
            log("pressButton: '", path, "' is inactive");
        else
            log("pressButton: no object at '", path, "'");
        return false;
    }
    Button* button = object->getComponent<Button>();
    if (!button) {
        log("pressButton: '", path, "' has no button");
        return false;
    }
    if (!button->enabled())
        log("pressButton: the button at '", path, "' is disabled");
    else if (!button->interactable())
        log("pressButton: the button at '", path, "' is not interactable");
    else if (!button->isInteractable())
        log("pressButton: a canvas group above '", path, "' is not interactable");
    return button->press();
}

bool pressAt(Runtime& runtime, vec2 screenPoint) {
    runtime.input().note(InputEvent::at(InputEvent::Kind::PressAt, 0, screenPoint));
    // A double tap on a button that closes its panel would otherwise press whatever the panel
    // uncovers under the finger (the goals' Close, then the menu's button beneath it).
    UiSystem& ui = runtime.system<UiSystem>();
    const float now = runtime.time().realtimeSinceStartup;
    if (ui.pointerBouncing(now)) return true;
    // A UI element on top takes the press even when it has no button to press.
    if (GameObject* hit = uiElementAt(runtime, screenPoint)) {
        auto* button = hit->getComponentInParent<Button>();
        if (!button || !button->press()) return false;
        ui.pointerPressTaken(now, button->pressInterval);
        return true;
    }
    return pressCollider(runtime, screenPoint);
}

Button* buttonAt(Runtime& runtime, vec2 screenPoint) {
    GameObject* hit = uiElementAt(runtime, screenPoint);
    Button* button = hit ? hit->getComponentInParent<Button>() : nullptr;
    return button && button->canBePressed() ? button : nullptr;
}

}  // namespace engine
