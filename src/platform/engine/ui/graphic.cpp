/*
 * Finds the canvas an element sits under and fades the element's own alpha by the groups around
 * it.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"

namespace engine {

Canvas* Graphic::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

float Graphic::effectiveAlpha() const { return color.a * CanvasGroup::groupAlpha(gameObject()); }

}  // namespace engine
