#pragma once
// Reveals an object (typically a close button) a while after its panel opens.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class ObjectAfterDelay : public engine::Cloneable<ObjectAfterDelay> {
public:
    engine::Ref<engine::GameObject> ObjectToShow;
    float delayInterval = 2;

    void OnEnable() override;

private:
    engine::Routine<> ShowAfterDelay();
};
