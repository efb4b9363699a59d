/*
 * Each time the component is enabled it hides the target at once and starts a routine that shows
 * it again after delayInterval seconds of real time.
 */
#include "progression/object_after_delay.h"

#include "progression/panel_tools.h"

void ObjectAfterDelay::OnEnable() {
    ShowObject(ObjectToShow, false, "object to reveal");
    startCoroutine(ShowAfterDelay());
}

engine::Routine<> ObjectAfterDelay::ShowAfterDelay() {
    co_await engine::WaitForSecondsRealtime(delayInterval);
    ShowObject(ObjectToShow, true, "object to reveal");
}
