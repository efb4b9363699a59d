#pragma once
// Small builders the scene code shares: coloured primitive shapes for the world, and canvas
// elements (panels, labels, buttons, bars) with their rect transforms for the screens.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/render/color.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/ui_event.h"
#include "scenes/icon_atlas.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class SceneKit {
public:
    explicit SceneKit(engine::Runtime& runtime) : rt(runtime) {}

    engine::Runtime& rt;
    // The icons the screens use; loaded by the scene that builds screens.
    std::shared_ptr<IconAtlas> icons;

    engine::GameObject& object(const std::string& name, engine::Transform* parent, engine::vec3 localPosition = {});
    engine::GameObject& object(const std::string& name, engine::GameObject& parent, engine::vec3 localPosition = {}) {
        return object(name, &parent.transform(), localPosition);
    }
    // A visible shape: `size` is its local scale.
    engine::GameObject& shape(const std::string& name, engine::Transform* parent, engine::PrimitiveShape kind,
                              engine::Color color, engine::vec3 localPosition, engine::vec3 size);
    // A box collider filling the object's unit shape (scaled with it).
    static void solid(engine::GameObject& o, bool trigger = false);

    // Screens. Rects are in the 480x800 reference canvas: `center` from the parent's centre.
    engine::GameObject& canvas(const std::string& name, int sortingOrder = 0);
    engine::GameObject& panel(const std::string& name, engine::GameObject& parent, engine::vec2 center,
                              engine::vec2 size, engine::Color color, bool active = true);
    // A panel filling its parent.
    engine::GameObject& screen(const std::string& name, engine::GameObject& parent, engine::Color color,
                               bool active = true);
    engine::Text& label(const std::string& name, engine::GameObject& parent, const std::string& text,
                        engine::vec2 center, engine::vec2 size, int fontSize = 22);
    engine::Button& button(const std::string& name, engine::GameObject& parent, const std::string& caption,
                           engine::vec2 center, engine::vec2 size, engine::UiAction onClick,
                           engine::Color color = {0.98f, 0.62f, 0.2f, 1});
    // An icon of the atlas, `size` wide and high; it never catches presses.
    engine::Image& icon(const std::string& name, engine::GameObject& parent, std::string_view iconName,
                        engine::vec2 center, float size);
    // A number with its icon: the icon ("<name>Icon") at the box's left edge, the label after it,
    // aligned to the left.
    engine::Text& counter(const std::string& name, engine::GameObject& parent, std::string_view iconName,
                          const std::string& text, engine::vec2 center, engine::vec2 size, int fontSize = 22);
    // A button whose caption follows its icon.
    engine::Button& iconButton(const std::string& name, engine::GameObject& parent, std::string_view iconName,
                               const std::string& caption, engine::vec2 center, engine::vec2 size,
                               engine::UiAction onClick, engine::Color color = {0.98f, 0.62f, 0.2f, 1});
    // A bar whose fill shows a share (horizontal fill from the left).
    engine::Image& bar(const std::string& name, engine::GameObject& parent, engine::vec2 center, engine::vec2 size,
                       engine::Color color);
};
