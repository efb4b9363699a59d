#pragma once
// The draining bar both timed power-ups share: filled to the power-up's seconds when picked up,
// drained in ticks of 0.1 s of game time, emptied and hidden when the power-up ends.

#include "platform/engine/runtime.h"
#include "platform/engine/ui/slider.h"

namespace power_up_bar {

// Shows the bar full at `seconds`; a missing bar is logged under `owner`.
void Fill(engine::Slider* bar, float seconds, const char* owner);
// Empties and hides the bar.
void Empty(engine::Slider* bar);
// Whether a tick is due (0.1 s since `oldTime`, which then moves on).
bool TickDue(const engine::Time& time, float& oldTime);
// Takes one tick off the bar: frame time × `fillSpeed`. False when it was already empty (or
// missing), which is when the power-up ends.
bool Drain(engine::Slider* bar, const engine::Time& time, float fillSpeed);

}  // namespace power_up_bar
