/*
 * Creates the objects that scenes are assembled from: plain or coloured ones for the world, and
 * rects, images, texts and buttons for the screens. The functions build on one another (shape
 * starts from object, button from panel, iconButton from button, icon and label), so a change to a
 * lower one shows in whatever stands on it. Objects come from the runtime and are returned by
 * reference, so callers go on adding children and components to them. The kit keeps no list of
 * what it made; its state is the runtime and the icon atlas.
 */
#include "scenes/scene_kit.h"

#include <algorithm>

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

engine::GameObject& SceneKit::object(const std::string& name, engine::Transform* parent, engine::vec3 localPosition) {
    engine::GameObject& o = rt.createObject(name, parent);
    o.transform().setLocalPosition(localPosition);
    return o;
}

engine::GameObject& SceneKit::shape(const std::string& name, engine::Transform* parent, engine::PrimitiveShape kind,
                                    engine::Color color, engine::vec3 localPosition, engine::vec3 size) {
    engine::GameObject& o = object(name, parent, localPosition);
    o.transform().setLocalScale(size);
    auto material = engine::Material::create(name);
    material->setColor(color);
    o.addComponent<engine::MeshRenderer>(kind, material);
    return o;
}

void SceneKit::solid(engine::GameObject& o, bool trigger) {
    auto& box = o.addComponent<engine::BoxCollider>();
    // The box is one unit in local space and takes its real size from the object's scale: a shape
    // scaled to 3 x 0.5 x 10 gets a box that big. On an unscaled holder it would stay a unit cube,
    // so such holders need a collider sized by hand.
    box.setSize(engine::vec3(1));
    box.setIsTrigger(trigger);
}

engine::GameObject& SceneKit::canvas(const std::string& name, int sortingOrder) {
    engine::GameObject& c = rt.createObject(name);
    c.addComponent<engine::RectTransform>();
    auto& canvas = c.addComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // The whole reference screen is always shown: wider windows show more at the sides, taller
    // ones (a phone held upright) more above and below.
    canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    return c;
}

namespace {
// Two presses of one button closer than this are one tap bouncing (a hurried double tap).
constexpr float kDoubleTapSeconds = 0.3f;

// Adds the RectTransform itself, so it is meant for an object fresh from createObject that has
// none yet.
engine::RectTransform& placeRect(engine::GameObject& o, engine::vec2 center, engine::vec2 size) {
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.setAnchoredPosition(center);
    return rect;
}
}  // namespace

engine::GameObject& SceneKit::panel(const std::string& name, engine::GameObject& parent, engine::vec2 center,
                                    engine::vec2 size, engine::Color color, bool active) {
    engine::GameObject& o = rt.createObject(name, &parent.transform());
    placeRect(o, center, size);
    o.addComponent<engine::Image>().color = color;
    o.setActive(active);
    return o;
}

engine::GameObject& SceneKit::screen(const std::string& name, engine::GameObject& parent, engine::Color color,
                                     bool active) {
    engine::GameObject& o = rt.createObject(name, &parent.transform());
    o.addComponent<engine::RectTransform>().stretchToParent();
    o.addComponent<engine::Image>().color = color;
    // A hidden screen can still be given children, which is how popUp puts a card on one that
    // starts closed.
    o.setActive(active);
    return o;
}

engine::Text& SceneKit::label(const std::string& name, engine::GameObject& parent, const std::string& text,
                              engine::vec2 center, engine::vec2 size, int fontSize) {
    engine::GameObject& o = rt.createObject(name, &parent.transform());
    placeRect(o, center, size);
    auto& t = o.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.color = engine::Color::white();
    return t;
}

engine::Button& SceneKit::button(const std::string& name, engine::GameObject& parent, const std::string& caption,
                                 engine::vec2 center, engine::vec2 size, engine::UiAction onClick,
                                 engine::Color color) {
    engine::GameObject& o = panel(name, parent, center, size, color);
    auto& b = o.addComponent<engine::Button>();
    b.pressInterval = kDoubleTapSeconds;
    // An empty action adds no listener; the caller can add some later to the returned button, as
    // askForVideo does.
    if (onClick) b.onClick.addListener(std::move(onClick));
    if (!caption.empty()) label("Label", o, caption, {0, 0}, size, 20);
    return b;
}

engine::Image& SceneKit::bar(const std::string& name, engine::GameObject& parent, engine::vec2 center,
                             engine::vec2 size, engine::Color color) {
    // The backing goes in before the fill, so the fill lies over it and the backing shows where
    // the fill falls short.
    panel(name + "Back", parent, center, size, {0.15f, 0.15f, 0.2f, 0.8f});
    engine::GameObject& o = panel(name, parent, center, size, color);
    // panel puts an Image on what it makes, so the pointer is not null here.
    auto& image = *o.getComponent<engine::Image>();
    image.type = engine::ImageType::Filled;
    image.fillMethod = engine::FillMethod::Horizontal;
    image.fillOrigin = 0;
    return image;
}

engine::Image& SceneKit::icon(const std::string& name, engine::GameObject& parent, std::string_view iconName,
                              engine::vec2 center, float size) {
    engine::GameObject& o = rt.createObject(name, &parent.transform());
    placeRect(o, center, {size, size});
    auto& image = o.addComponent<engine::Image>();
    image.raycastTarget = false;
    // The atlas may not be loaded, and a name may give no sprite. Either way the image turns fully
    // transparent below, so its place stays empty instead of showing a plain white square.
    if (icons) image.sprite = icons->sprite(iconName);
    if (!image.sprite) image.color = engine::Color(1, 1, 1, 0);
    return image;
}

engine::Text& SceneKit::counter(const std::string& name, engine::GameObject& parent, std::string_view iconName,
                                const std::string& text, engine::vec2 center, engine::vec2 size, int fontSize) {
    // The icon is one and a half times the font size but no higher than the box. With a box of 120
    // x 30 and font size 22 it is min(30, 33) = 30, and the gap after it is 7.5.
    const float iconSize = std::min(size.y, float(fontSize) * 1.5f);
    const float left = center.x - size.x * 0.5f;
    icon(name + "Icon", parent, iconName, {left + iconSize * 0.5f, center.y}, iconSize);
    const float gap = iconSize * 0.25f;
    // The label takes what the icon and gap leave, its centre moved right by half of what they
    // use. In the 120 wide box it is 82.5 wide and centred 18.75 right of the middle, so it runs
    // from -22.5 to the box's right edge at 60.
    engine::Text& t = label(name, parent, text, {center.x + (iconSize + gap) * 0.5f, center.y},
                            {size.x - iconSize - gap, size.y}, fontSize);
    t.alignment = engine::TextAnchor::MiddleLeft;
    return t;
}

engine::Button& SceneKit::iconButton(const std::string& name, engine::GameObject& parent, std::string_view iconName,
                                     const std::string& caption, engine::vec2 center, engine::vec2 size,
                                     engine::UiAction onClick, engine::Color color) {
    // The caption is passed as empty so that button adds no centred label of its own; the one made
    // below has to leave room for the icon.
    engine::Button& b = button(name, parent, "", center, size, std::move(onClick), color);
    if (caption.empty()) {
        icon("Icon", b.gameObject(), iconName, {0, 0}, std::min(size.y - 16, 40.0f));
        return b;
    }
    // Beside a caption the icon leaves room round it: a margin at the button's edge and a gap before
    // the caption, which is centred in what is left.
    constexpr float kMargin = 8, kGap = 10;
    // For a button of 200 x 60 the icon is 36 and its centre is at -74. The caption then runs from
    // -46 to 92: centred at 23 and 138 wide.
    const float iconSize = std::min(size.y - 24, 40.0f);
    const float left = -size.x * 0.5f + kMargin;
    icon("Icon", b.gameObject(), iconName, {left + iconSize * 0.5f, 0}, iconSize);
    const float captionLeft = left + iconSize + kGap, captionRight = size.x * 0.5f - kMargin;
    label("Label", b.gameObject(), caption, {(captionLeft + captionRight) * 0.5f, 0}, {captionRight - captionLeft, size.y}, 20);
    return b;
}
