/*
 * Draws even when Item is unset; with limits 0 and 3 and target 2, one draw in three shows it.
 */
#include "track/probability_of_apple.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "track/track_random.h"

void ProbabilityOfApple::OnEnable() {
    index = trackRandom(runtime()).range(lowerLimit, UpperLimit);
    if (Item)
        Item->setActive(index == TargetValue);
    else
        engine::log("Apple chance ", gameObject().name(), " has no item to show");
}
