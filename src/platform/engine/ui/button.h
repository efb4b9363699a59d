#pragma once
// A push button. A press runs the click listeners only while the button is enabled, its object
// active and the button interactable (canvas groups above included).

#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

class Button : public Cloneable<Button, Selectable> {
public:
    UiEvent<> onClick;
    // Whether a press spends the answer-once group above (see CanvasGroup::answersOnce); a button
    // that only asks for something that may not come (a video) leaves the group answering.
    bool spendsAnswer = true;
    // A second press this soon (seconds of real time) after an accepted one is the same tap
    // bouncing, not a new one: it is not taken.
    float pressInterval = 0;

    // A press from the pointer, a script or a test; false (and nothing runs) when not pressable.
    bool press();

private:
    float lastPress_ = -1e9f;
};

}  // namespace engine
