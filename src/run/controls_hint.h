#pragma once
// The swipe hint of the run screen: it shows each time the run's controls appear and is gone a
// few seconds later, so it never sits over the track for a whole run.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class ControlsHint : public engine::Cloneable<ControlsHint> {
public:
    engine::Ref<engine::GameObject> Hint;
    float showSeconds = 4;

    void OnEnable() override;

private:
    engine::Routine<> HideLater();
};
