/*
 * Stateless helpers: the slider and the time of the last tick belong to the caller. A power-up
 * calls Fill on pickup, then asks TickDue before each Drain, and takes a false from Drain as its
 * cue to call Empty.
 */
#include "track/power_up_bar.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace power_up_bar {

void Fill(engine::Slider* bar, float seconds, const char* owner) {
    if (!bar) {
        engine::log(owner, " has no bar");
        return;
    }
    bar->gameObject().setActive(true);
    bar->setMaxValue(seconds);
    bar->setValue(bar->maxValue());
}

void Empty(engine::Slider* bar) {
    if (!bar) return;
    bar->setValue(bar->minValue());
    bar->gameObject().setActive(false);
}

bool TickDue(const engine::Time& time, float& oldTime) {
    if (time.time - oldTime < 0.1f) return false;
    oldTime = time.time;
    return true;
}

bool Drain(engine::Slider* bar, const engine::Time& time, float fillSpeed) {
    if (!bar || !(bar->value() > bar->minValue())) return false;
    // A tick takes one deltaTime, not the 0.1 s between ticks: at 0.02 s and a fillSpeed of 5 it
    // takes 0.1 off.
    bar->setValue(bar->value() - time.deltaTime * fillSpeed);
    return true;
}

}  // namespace power_up_bar
