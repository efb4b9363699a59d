#pragma once
// Makes the world's bend wander: each bend and bias amount drifts at a random rate (scaled by the
// game speed) until it meets one of its limits, then a new rate is drawn.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render/curved_world_controller.h"

class CurveControlling : public engine::Cloneable<CurveControlling> {
public:
    float maxXBend = 0, minXBend = 0;
    float maxXBias = 0, minXBias = 0;
    float maxYBend = 0, minYBend = 0;
    float maxYBias = 0, minYBias = 0;
    // Per-step rate ranges (minimum, maximum) before the game speed.
    engine::vec2 speedXBend{-0.01f, 0.01f};
    engine::vec2 speedYBend{-0.01f, 0.01f};
    engine::vec2 speedXBias{-0.01f, 0.01f};
    engine::vec2 speedYBias{-0.01f, 0.01f};

    void Start() override;
    void FixedUpdate() override;

private:
    void Drift(float& amount, bool& running, float& rate, engine::vec2 range, float min, float max);

    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;
    engine::Ref<engine::CurvedWorldController> myCurved;
};
