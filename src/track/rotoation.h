#pragma once
// Spins its object about its forward axis every frame.

#include "platform/engine/component.h"

class Rotoation : public engine::Cloneable<Rotoation> {
public:
    float Speed = 0;  // degrees per second

    void Update() override;
};
