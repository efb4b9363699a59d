#pragma once
// A buzz that repeats, 20 ms on and 20 ms off, until stopped.

#include "platform/engine/component.h"

class VIbrationLooping : public engine::Cloneable<VIbrationLooping> {
public:
    VIbrationLooping();
    void Loopibration();
    void stopVib();
};
