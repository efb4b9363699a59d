#include "progression/dont_have_coins.h"

#include "platform/engine/log.h"

void DontHaveCoins::OnEnable() {
    if (rewarded)
        rewarded->setInteractable(true);
    else
        engine::log("Not-enough-coins panel has no video button");
}
