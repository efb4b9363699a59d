#pragma once
// Moves a keyboard (or gamepad) focus over the buttons a click could reach, so every menu works
// without a mouse: arrow keys move to the nearest button that way, Tab to the next in reading
// order, and Enter or Space presses the focused one as a click on its centre would.

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"

namespace desktop {

class FocusNavigator {
public:
    explicit FocusNavigator(engine::Runtime& runtime) : runtime_(runtime) {}

    // Moves the focus toward `direction` (x right, y up); the first move focuses a button.
    void move(engine::vec2 direction);
    // The next (or previous) button in reading order: top to bottom, left to right.
    void next(bool backwards);
    // Presses the focused button; false when none can be pressed.
    bool press();
    // The focused button while it can still be clicked, else nothing (the focus is dropped).
    const engine::Button* focused();
    void clear() { focused_.reset(); }

private:
    // The buttons a click on their centre reaches now, in reading order.
    const std::vector<engine::Button*>& reachable();

    engine::Runtime& runtime_;
    engine::Ref<engine::Button> focused_;
    std::vector<engine::Button*> all_, reachable_;
};

// A button's centre on screen.
engine::vec2 buttonCentre(const engine::Button& button);

}  // namespace desktop
