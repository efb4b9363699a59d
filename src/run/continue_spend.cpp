/*
 * Shows a continue's cost as a timed row: Show arms it, and Update waits for the panel to close,
 * starts the count and then hides the row.
 */
#include "run/continue_spend.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

void ContinueSpend::Show(int from, int to) {
    if (!Balance) {
        engine::log("Continue spend has no balance to count");
        return;
    }
    // Must precede activation, because OnEnable hides the row when no time is left.
    left_ = seconds;
    to_ = to;
    waiting_ = true;
    gameObject().setActive(true);
    Balance->Show(from);
}

void ContinueSpend::OnEnable() {
    if (left_ <= 0) gameObject().setActive(false);
}

// Left with the run screen, the row does not come back with the next run.
void ContinueSpend::OnDisable() {
    left_ = 0;
    waiting_ = false;
}

void ContinueSpend::Update() {
    if (waiting_) {
        // Returning here keeps the display time from running while the panel is open.
        if (Panel && Panel->activeInHierarchy()) return;
        waiting_ = false;
        if (Balance) Balance->CountFrom(Balance->Shown(), to_);
    }
    left_ -= runtime().time().unscaledDeltaTime;
    if (left_ <= 0) gameObject().setActive(false);
}
