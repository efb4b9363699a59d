#include "track/magnet_manager.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "run/game_constant_values.h"

void MagnetManager::CallStart() {
    if (PlayerMagnet) PlayerMagnet->setActive(true);
    if (!MagnetBooster) {
        engine::log("Magnet has no bar");
        return;
    }
    MagnetBooster->gameObject().setActive(true);
    MagnetBooster->setMaxValue(GameConstantValues::MagnetPowerTime);
    MagnetBooster->setValue(MagnetBooster->maxValue());
}

void MagnetManager::StopMagnet() {
    if (MagnetBooster) {
        MagnetBooster->setValue(MagnetBooster->minValue());
        MagnetBooster->gameObject().setActive(false);
    }
    if (PlayerMagnet) PlayerMagnet->setActive(false);
    setEnabled(false);
}

void MagnetManager::SetupCoins(engine::GameObject& /*coinSet*/, engine::GameObject& /*objectFollow*/) {
    // Pulling coins toward the target comes with the track's magnet code.
}

void MagnetManager::FixedUpdate() {
    const engine::Time& time = runtime().time();
    if (time.time - oldTime < 0.1f) return;
    oldTime = time.time;
    if (MagnetBooster && MagnetBooster->value() > MagnetBooster->minValue())
        MagnetBooster->setValue(MagnetBooster->value() - time.deltaTime * FillSpeed);
    else
        StopMagnet();
}
