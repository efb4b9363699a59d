/*
 * Lets a control be used only when its own switch and its canvas groups agree.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/ui/canvas_group.h"

namespace engine {

bool Selectable::isInteractable() const { return interactable_ && CanvasGroup::allowsInteraction(gameObject()); }

}  // namespace engine
