#pragma once
// The main-screen scenery: asks for the banner when it starts.

#include "platform/engine/component.h"

class MainScreenNew : public engine::Cloneable<MainScreenNew> {
public:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
