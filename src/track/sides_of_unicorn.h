#pragma once
// A trigger volume on the runner's flank; notes side hits with hurdles.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class MainCharacterController;

class SidesOfUnicorn : public engine::Cloneable<SidesOfUnicorn> {
public:
    engine::Ref<MainCharacterController> controller;

    void OnTriggerEnter(engine::Collider& other) override;
};
