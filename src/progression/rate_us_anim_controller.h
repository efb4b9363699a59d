#pragma once
// The stars of the rate panel light up one by one, each with its sound, a short vibration and
// its sparkle.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class RateUsAnimController : public engine::Cloneable<RateUsAnimController> {
public:
    static constexpr int kVibrationMs = 30;

    engine::Ref<engine::GameObject> RealStars;
    engine::Ref<engine::GameObject> StarParticles;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine<> ShowStars();
};
