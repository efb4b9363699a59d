/*
 * Runs an endless fade as a coroutine started on enable, writing white with a changing alpha to
 * the material. Waits use real time, so slowing or pausing game time does not slow the blinking.
 */
#include "track/train_lights_movement_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

void TrainLightsMovementManager::OnEnable() {
    if (!material) {
        engine::log("Lights ", gameObject().name(), " have no material to blink");
        return;
    }
    startCoroutine(ManageLights());
}

engine::Routine<> TrainLightsMovementManager::ManageLights() {
    const engine::MaterialHandle lights = material;
    for (;;) {
        // The fade starts from whatever alpha the material has now, not from a fixed 1.
        float temp = lights->color().a;
        while (temp > 0.1f) {
            temp -= 0.1f;
            lights->setColor(engine::Color::white().withAlpha(temp));
            co_await engine::WaitForSecondsRealtime(delay);
        }
        lights->setColor(engine::Color::white().withAlpha(0));
        co_await engine::WaitForSecondsRealtime(0.1f);
        temp = 0;
        // The test reads the alpha back from the shared material, so another object's writes count
        // too.
        while (lights->color().a < 1) {
            temp += 0.1f;
            lights->setColor(engine::Color::white().withAlpha(temp));
            co_await engine::WaitForSecondsRealtime(delay);
        }
    }
}
