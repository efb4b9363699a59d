#include "platform/engine/ui/button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

bool Button::press() {
    if (!canBePressed()) return false;
    if (pressInterval > 0) {
        const float now = runtime().time().realtimeSinceStartup;
        if (now - lastPress_ < pressInterval) return false;
        lastPress_ = now;
    }
    // Spent before the listeners run, so a press they make on the same panel finds it answered.
    if (spendsAnswer) CanvasGroup::spendAnswer(gameObject());
    UiSystem& ui = runtime().system<UiSystem>();
    ui.pressBegins.raise(*this);
    onClick.invoke();
    ui.pressEnds.raise(*this);
    return true;
}

}  // namespace engine
