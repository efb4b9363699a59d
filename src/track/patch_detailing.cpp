#include "track/patch_detailing.h"

#include "platform/engine/log.h"
#include "run/game_constant_values.h"

void PatchDetailing::CallStart() {
    const bool armed = !GameConstantValues::IsToturial;
    HurdlesStatus(armed);
    CoinsStatus(armed);
    if (!isMissingWoods) return;
    if (MissingWoods)
        MissingWoods->setActive(false);
    else
        engine::log("Patch ", gameObject().name(), " has no filler to hide");
}

void PatchDetailing::HurdlesStatus(bool flag) {
    if (Hurdles)
        Hurdles->setActive(flag);
    else
        engine::log("Patch ", gameObject().name(), " has no hurdles object");
}

void PatchDetailing::CoinsStatus(bool flag) {
    if (CoinsData)
        CoinsData->setActive(flag);
    else
        engine::log("Patch ", gameObject().name(), " has no collectibles object");
}
