#pragma once
// Blinks a shared light material: fades it out, holds it dark, fades it back in, over and over.
// Every object using the material blinks in step.

#include "platform/engine/component.h"
#include "platform/engine/render/material.h"
#include "platform/engine/routine.h"

class TrainLightsMovementManager : public engine::Cloneable<TrainLightsMovementManager> {
public:
    float delay = 0.001f;
    engine::MaterialHandle material;

    void OnEnable() override;
    engine::Routine<> ManageLights();
};
