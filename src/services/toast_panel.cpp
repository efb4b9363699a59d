/*
 * Shows the front toast of the device queue and finds room for it among the other canvases.
 * LateUpdate copies the text, sets the fade and switches the box on, then Place rebuilds shown_ by
 * walking the visible UI with Gather and tests heights against it. The queue is only read here, so
 * the toast changes when its front does.
 */
#include "services/toast_panel.h"

#include <algorithm>

#include "platform/device/toast_queue.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_system.h"

namespace {
// Strict comparisons let rectangles touch: a band ending at y 100 is clear of an item starting at
// 100.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool contains(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}
}  // namespace

void ToastPanel::LateUpdate() {
    if (!Box || !Backdrop || !Message) {
        if (!warned_) engine::log("Toast panel is missing its box or message: toasts are not shown");
        warned_ = true;
        return;
    }
    const platform::QueuedToast* toast = runtime().system<platform::ToastQueue>().front();
    if (!toast) {
        if (Box->activeSelf()) Box->setActive(false);
        return;
    }
    if (Message->text != toast->text) Message->text = toast->text;
    // With the default 0.33 s, a toast with 0.165 s left gets alpha 0.5, and its backdrop 0.425. A
    // fade time of 0 or less skips the division and keeps the toast at full strength.
    const float alpha = fadeSeconds > 0 ? std::min(1.0f, toast->secondsLeft / fadeSeconds) : 1;
    Backdrop->color.a = 0.85f * alpha;
    Message->color.a = alpha;
    if (!Box->activeSelf()) Box->setActive(true);
    Place();
}

// What is seen, in drawing order: a screen wholly covered by an opaque panel hides what lies
// behind it.
void ToastPanel::Gather(engine::GameObject& object, float screenWidth, float screenHeight) {
    // Returning here, or at the transparent group below, drops the children too, since they are
    // walked last.
    if (!object.activeInHierarchy()) return;
    if (const auto* group = object.getComponent<engine::CanvasGroup>(); group && group->alpha() <= 0) return;
    if (const auto* rect = object.getComponent<engine::RectTransform>(); rect && !object.getComponent<engine::Canvas>()) {
        const engine::Rect box = rect->screenRect();
        const auto* image = object.getComponent<engine::Image>();
        const bool drawn = image && image->isActiveAndEnabled() && image->color.a > 0;
        // One pixel of slack absorbs rounding: on a 1080 by 1920 screen, 1079 by 1919 still
        // covers.
        const bool covers = box.width >= screenWidth - 1 && box.height >= screenHeight - 1;
        // This also drops what earlier canvases added, so it relies on the back-to-front walk. The
        // clear comes before the object's own entry, which therefore survives it.
        if (drawn && covers && image->color.a >= 0.6f) shown_.clear();
        const auto* text = object.getComponent<engine::Text>();
        const auto* raw = object.getComponent<engine::RawImage>();
        if (object.getComponent<engine::Button>() || (drawn && image->sprite) ||
            (text && text->isActiveAndEnabled() && !text->text.empty() && text->color.a > 0) ||
            (raw && raw->isActiveAndEnabled()))
            shown_.push_back({box, false});
        else if (drawn && !covers)
            shown_.push_back({box, true});
    }
    for (engine::Transform* child : object.transform().children()) Gather(child->gameObject(), screenWidth, screenHeight);
}

void ToastPanel::Place() {
    auto* own = gameObject().getComponent<engine::Canvas>();
    auto* rect = Box ? Box->getComponent<engine::RectTransform>() : nullptr;
    if (!own || !rect) {
        engine::log("Toast panel is not on a canvas with its box: the toast stays where it is");
        return;
    }
    const float width = float(runtime().screen().width), height = float(runtime().screen().height);
    // In drawing order: the UI keeps its canvases topmost first.
    const std::vector<engine::Canvas*>& canvases = runtime().system<engine::UiSystem>().canvases();
    shown_.clear();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        engine::Canvas* canvas = *it;
        // The toast's own canvas is left out so that it does not dodge itself. Nested canvases are
        // reached through their root's children.
        if (canvas == own || !canvas->isActiveAndEnabled() || !canvas->isScreenSpace() || !canvas->isRoot()) continue;
        canvas->layout();
        Gather(canvas->gameObject(), width, height);
    }
    own->layout();
    const float scale = own->scaleFactor();
    const engine::Rect at = rect->screenRect();
    // Rectangles are in screen pixels, so the margin is scaled from canvas units to match.
    const float gap = margin * scale;
    // The lowest free band: at the foot, or just over something shown.
    auto freeAt = [&](float y) {
        // Only the height varies; the band keeps the box's x and size.
        const engine::Rect band{at.x, y, at.width, at.height};
        if (y + at.height > height) return false;
        for (const Shown& s : shown_)
            if (overlap(band, s.rect) && !(s.panel && contains(s.rect, band))) return false;
        return true;
    };
    float best = gap;
    if (!freeAt(best)) {
        best = -1;
        for (const Shown& s : shown_) {
            // Lowest free spots lie just above some item, so those are the only other heights
            // tried. With a gap of 8, an item from 0 to 120 offers 124.
            const float y = s.rect.y + s.rect.height + gap * 0.5f;
            if ((best < 0 || y < best) && freeAt(y)) best = y;
        }
        if (best < 0) best = gap;
    }
    // Back to canvas units: 124 pixels at scale 2 become 62.
    const float position = best / scale;
    // Skipping an unchanged position avoids a second layout pass.
    if (rect->anchoredPosition().y != position) {
        rect->setAnchoredPosition({0, position});
        own->layout();
    }
}
