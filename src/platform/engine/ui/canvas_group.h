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
    // One tap, one answer: once a button below has acted, the group takes no further press (it
    // stops being interactable) until its object is shown again.
    bool answersOnce = false;

    void OnEnable() override;

    float alpha() const { return alpha_; }
    void setAlpha(float alpha);  // clamped to 0..1

    // Walks from `object` up through its parents: whether every counting group lets controls
    // be used, and the product of their alphas.
    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);
    static float groupAlpha(const GameObject& object);
    // A button below `object` has acted: the nearest answer-once group above it is spent.
    static void spendAnswer(const GameObject& object);

private:
    float alpha_ = 1;
};

}  // namespace engine
