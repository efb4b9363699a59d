#pragma once
// Slides the track root toward the runner while a run is live, and keeps the screen awake.

#include "platform/engine/component.h"

class CharacterMovingManagement : public engine::Cloneable<CharacterMovingManagement> {
public:
    int runFront = 2;
    float numEditSpeed = 0.75f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};
