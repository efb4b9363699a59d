#pragma once
// Controls a whole branch of UI at once: its alpha multiplies every element's, and when it is not
// interactable (or does not block presses) no control below it can be pressed.

#include "platform/engine/component.h"

namespace engine {

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // groups above this one do not count

    float alpha() const { return alpha_; }
    void setAlpha(float alpha);  // clamped to 0..1

    // Walks from `object` up through its parents: whether every counting group lets controls
    // be used, and the product of their alphas.
    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);
    static float groupAlpha(const GameObject& object);

private:
    float alpha_ = 1;
};

}  // namespace engine
