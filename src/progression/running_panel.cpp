/*
 * Sends opening and closing triggers to the animator on the panel's own object, logging when there
 * is none.
 */
#include "progression/running_panel.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace {

void Trigger(engine::GameObject& panel, std::string_view name) {
    if (auto* animator = panel.getComponent<engine::Animator>())
        animator->setTrigger(name);
    else
        engine::log("Panel ", panel.name(), " has no animator for ", name);
}

}  // namespace

void RunningPanel::Awake() {
    if (!startOpen) return;
    Trigger(gameObject(), "TriOpen");
    // Removes the whole object, with or without an animator, so timeRun has to cover the opening
    // animation.
    runtime().destroy(gameObject(), timeRun);
}

void RunningPanel::CallOpen() { Trigger(gameObject(), "TriOpen"); }

void RunningPanel::CallClose() { Trigger(gameObject(), "TriClose"); }
