#pragma once
// The score booster on the runner: raises the score multiplier by one while its bar drains;
// pickups stack and the whole stack ends together.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/slider.h"

class ScoreBoost : public engine::Cloneable<ScoreBoost> {
public:
    float FillSpeed = 5;
    engine::Ref<engine::Slider> ScoreBooster;

    void CallStart();
    void StopScoreBooster();

    void Awake() override;
    void FixedUpdate() override;

private:
    float oldTime = 0;
    std::vector<int> backTrack;
};
