#pragma once
// Slides the track root toward the runner while a run is live, and keeps the screen awake.
//
// The slide is a physics-step motion, so a run covers the same track at every frame rate and the
// physics sees every step of it; between steps the root is shown where the slide has got to at the
// frame's time, so the track glides at any frame rate. A position written by someone else (a new
// run, a rewind) is taken over as it is.

#include "platform/engine/component.h"

class CharacterMovingManagement : public engine::Cloneable<CharacterMovingManagement> {
public:
    int runFront = 2;
    float numEditSpeed = 0.75f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Units a second the track slides at the current game speed.
    float slideSpeed() const;

private:
    // Takes over the root's position when it is not the one last written here.
    void adoptPlacement();

    float steppedZ_ = 0;  // world z after the last physics step
    float shownZ_ = 0;    // the z last written to the root
    bool placed_ = false;
};
