/*
 * Walks four bend and bias amounts of a curved-world controller between their limits, one fixed
 * step at a time. Start looks the controller up once, and FixedUpdate does nothing without it.
 * Each amount has its own running flag and rate, which Drift changes in place.
 */
#include "track/curve_controlling.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random_streams.h"
#include "platform/engine/runtime.h"
#include "run/game_constant_values.h"

void CurveControlling::Start() {
    myCurved = gameObject().getComponent<engine::CurvedWorldController>();
    if (!myCurved) engine::log("World bend ", gameObject().name(), " has no curved-world controller");
}

void CurveControlling::FixedUpdate() {
    engine::CurvedWorldController* curved = myCurved.get();
    if (!curved) return;
    Drift(curved->XBend, mesRunXBend, valueXBend, speedXBend, minXBend, maxXBend);
    Drift(curved->YBend, mesRunYBend, valueYBend, speedYBend, minYBend, maxYBend);
    Drift(curved->XBias, mesRunXBias, valueXBias, speedXBias, minXBias, maxXBias);
    Drift(curved->YBias, mesRunYBias, valueYBias, speedYBias, minYBias, maxYBias);
}

void CurveControlling::Drift(float& amount, bool& running, float& rate, engine::vec2 range, float min, float max) {
    // Drawing takes a step of its own and fixes the game speed into the rate: 0.005 drawn at speed
    // 2 adds 0.01 a step, whatever the speed does later.
    if (!running) {
        // A stream of its own, so the wander a seed gives does not move when something else draws.
        rate = runtime().system<engine::RandomStreams>().stream("bend").range(range.x, range.y) *
               GameConstantValues::GameSpeed;
        running = true;
        return;
    }
    amount += rate;
    // Landing exactly on a limit does not end the drift; only passing it does.
    if (amount > max) {
        amount = max;
        running = false;
    } else if (amount < min) {
        amount = min;
        running = false;
    }
}
