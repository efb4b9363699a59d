/*
 * Combines the canvas groups on an object and its ancestors into one answer: usable, pressable, or
 * how opaque. The queries share one upward walk, while spending an answer walks by itself and
 * changes the group it finds. That group stays closed until OnEnable reopens it.
 */
#include "platform/engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace engine {

namespace {

// Calls `visit` on each enabled group from `object` up, until it returns false or a group
// ignores its parents.
template <class Visit>
void walkGroups(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* group = t->gameObject().getComponent<CanvasGroup>();
        // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
        // either.
        if (!group || !group->enabled()) continue;
        if (!visit(*group) || group->ignoreParentGroups) return;
    }
}

}  // namespace

void CanvasGroup::OnEnable() {
    if (answersOnce) interactable = true;
}

void CanvasGroup::spendAnswer(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto* group = t->gameObject().getComponent<CanvasGroup>();
        // Only the nearest enabled answersOnce group is spent; one further up keeps its state.
        if (group && group->enabled() && group->answersOnce) {
            group->interactable = false;
            return;
        }
    }
}

void CanvasGroup::setAlpha(float alpha) { alpha_ = std::isnan(alpha) ? alpha_ : std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool allowed = true;
    // The assignment is also the return value: the first refusal ends the walk, so no later group
    // can overwrite it with true.
    walkGroups(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    bool allowed = true;
    walkGroups(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::groupAlpha(const GameObject& object) {
    float alpha = 1;
    walkGroups(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

}  // namespace engine
