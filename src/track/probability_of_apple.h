#pragma once
// Puts an apple on only some passes of its patch: each time it is shown, a draw decides.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class ProbabilityOfApple : public engine::Cloneable<ProbabilityOfApple> {
public:
    engine::Ref<engine::GameObject> Item;
    int lowerLimit = 0;
    int UpperLimit = 3;  // exclusive
    int TargetValue = 2;

    void OnEnable() override;

private:
    int index = 0;
};
