/*
 * Reads the bar's fill and rewrites the label only when the whole percentage changes. Besides
 * percentages, shown_ holds -1 before the first write and -2 while a reference is missing, which
 * limits the log to one line.
 */
#include "progression/progress_percent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/text.h"

void ProgressPercent::Refresh() {
    auto* label = gameObject().getComponent<engine::Text>();
    if (!bar || !label) {
        if (shown_ != -2) engine::log("ProgressPercent: no bar or label to show");
        shown_ = -2;
        return;
    }
    // Rounds to nearest, so a fill of 0.996 already reads 100%.
    const int percent = int(std::lround(std::clamp(bar->fillAmount(), 0.f, 1.f) * 100));
    if (percent == shown_) return;
    shown_ = percent;
    label->text = std::to_string(percent) + "%";
}
