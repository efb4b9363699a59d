#pragma once
// Turns the sky slowly with game time.

#include "platform/engine/component.h"
#include "platform/engine/render/material.h"

class SkyBoxRotation : public engine::Cloneable<SkyBoxRotation> {
public:
    engine::MaterialHandle myMatSky;
    float speed = 1;  // degrees per second of game time

    void Start() override;
    void Update() override;
};
