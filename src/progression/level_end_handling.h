#pragma once
// Swaps its panel with the main game data view.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class LevelEndHandling : public engine::Cloneable<LevelEndHandling> {
public:
    engine::Ref<engine::GameObject> MainGameData;

    void OnDisable() override;

    void LevelFinishSetup(bool flag);
    void ShowMenu();
};
