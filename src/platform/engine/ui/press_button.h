#pragma once
// Pressing UI controls from outside the frame's components: tests, scripts and the desktop input.

#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace engine {

class Runtime;
class Button;
class Transform;

// Presses the Button on the object at `path` ("Canvas/Menu/Play", through active objects).
// False, with a log line saying why, when the path or the button is missing or the button cannot
// be pressed (disabled, inactive, not interactable, or a canvas group above forbids it).
bool pressButton(Runtime& runtime, std::string_view path);

// The path pressButton takes to reach this object: the names from its root down.
std::string pathOf(const Transform& transform);

// A pointer press at a screen point (pixels, origin bottom left): the topmost UI element that
// catches presses there takes it; a button among it and its parents is pressed. With no UI element
// there, an enabled BoxCollider2D under the point gets "OnMouseDown". True when something took it.
// A press within the press interval of the button the last pointer press reached is that tap
// bouncing: it is swallowed (true) and reaches nothing.
bool pressAt(Runtime& runtime, vec2 screenPoint);

// The button a press at the screen point would reach (for highlighting it while held), or nullptr
// when the topmost UI element there has no button or the button cannot be pressed now.
Button* buttonAt(Runtime& runtime, vec2 screenPoint);

}  // namespace engine
