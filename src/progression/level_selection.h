#pragma once
// Shows the current run's coins and score on a panel.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"

class LevelSelection : public engine::Cloneable<LevelSelection> {
public:
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> ScoreText;

    void OnEnable() override;
};
