#pragma once
// The not-enough-coins panel: re-arms its rewarded-video button each time it opens.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"

class DontHaveCoins : public engine::Cloneable<DontHaveCoins> {
public:
    engine::Ref<engine::Button> rewarded;

    void OnEnable() override;
};
