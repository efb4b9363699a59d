#pragma once
// Spins its object about its vertical or its forward axis, in physics steps.

#include "platform/engine/component.h"

class SetQuadsToRotate : public engine::Cloneable<SetQuadsToRotate> {
public:
    float speedRotate = 100;  // degrees per second
    bool AlongY = false;

    void FixedUpdate() override;
};
