#pragma once
// An oncoming hurdle that runs toward the runner once it is near, and vanishes well behind it.

#include "platform/engine/animation/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class UnicornMovingHurdle : public engine::Cloneable<UnicornMovingHurdle> {
public:
    float BarrierLength = 5;
    float SpeedMove = -0.6f;
    float MoveRange = 5;
    float FarPoint = 10;
    float point = 0;
    engine::vec3 OldPosition{0};

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Animation> Anim;
};
