#pragma once
// Base of the UI controls that can be used (buttons, sliders): an interactable switch that works
// together with the canvas groups above the control.

#include "platform/engine/component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable, and allowed by every canvas group above it.
    bool isInteractable() const;
    // Enabled, active in the hierarchy and interactable: a press would be taken.
    bool canBePressed() const { return isActiveAndEnabled() && isInteractable(); }

private:
    bool interactable_ = true;
};

}  // namespace engine
