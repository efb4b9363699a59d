#include "platform/engine/ui/button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas_group.h"

namespace engine {

bool Button::press() {
    if (!canBePressed()) return false;
    // Spent before the listeners run, so a press they make on the same panel finds it answered.
    if (spendsAnswer) CanvasGroup::spendAnswer(gameObject());
    onClick.invoke();
    return true;
}

}  // namespace engine
