#pragma once
// Base of the UI elements that draw something (texts, images): a colour with alpha and whether
// the element catches pointer presses.

#include "platform/engine/component.h"
#include "platform/engine/render/color.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    Canvas* canvas() const;
    // Colour alpha times the alpha of every canvas group above (up to one that ignores its parents).
    float effectiveAlpha() const;
};

}  // namespace engine
