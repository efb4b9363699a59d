#pragma once
// A buzz that repeats, 20 ms on and 20 ms off, until stopped. A buzz it started also stops when
// its object is switched off (its panel closed by any way out), so none outlives its screen.

#include "platform/engine/component.h"

class VIbrationLooping : public engine::Cloneable<VIbrationLooping> {
public:
    VIbrationLooping();
    void Loopibration();
    void stopVib();
    void OnDisable() override;

private:
    bool buzzing_ = false;
};
