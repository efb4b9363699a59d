#include "platform/engine/ui/button.h"

namespace engine {

bool Button::press() {
    if (!canBePressed()) return false;
    onClick.invoke();
    return true;
}

}  // namespace engine
