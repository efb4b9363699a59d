/*
 * Enabling the component shows Hint and starts a coroutine that hides it again once showSeconds
 * have passed.
 */
#include "run/controls_hint.h"

#include "platform/engine/log.h"

void ControlsHint::OnEnable() {
    if (!Hint) {
        engine::log("Controls hint has no text to show");
        return;
    }
    Hint->setActive(true);
    startCoroutine(HideLater());
}

engine::Routine<> ControlsHint::HideLater() {
    co_await engine::WaitForSeconds(showSeconds);
    if (Hint) Hint->setActive(false);
}
