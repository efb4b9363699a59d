/*
 * Puts the texture chosen by the stored LastSelected index on UnicornMat, both on enable and when
 * RiddenChanged calls the dressers it finds.
 */
#include "progression/active_picked_unicorn.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"

void ActivePickedUnicorn::OnEnable() { UpdatUnicorn(); }

void ActivePickedUnicorn::RiddenChanged(engine::Runtime& runtime) {
    std::vector<ActivePickedUnicorn*> dressers;
    runtime.findObjectsOfType(dressers, true);
    for (ActivePickedUnicorn* d : dressers) d->UpdatUnicorn();
}

void ActivePickedUnicorn::UpdatUnicorn() {
    const int index = StoredInt(StoredKeys::LastSelected);
    if (!UnicornMat) {
        engine::log("No unicorn material to dress");
        return;
    }
    // The order of textures must match the stored index. With five textures, 5 or -1 is logged and
    // the material keeps its look.
    if (index < 0 || index >= int(textures.size())) {
        engine::log("No texture for unicorn ", index);
        return;
    }
    UnicornMat->setMainTexture(textures[size_t(index)]);
}
