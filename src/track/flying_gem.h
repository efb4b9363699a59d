#pragma once
// A button that loops through three sprites, and the small panel it opens when coins run short.

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/image.h"

class FlyingGem : public engine::Cloneable<FlyingGem> {
public:
    engine::Ref<engine::Image> GemButton;
    engine::Ref<engine::GameObject> DontHaveCoins;
    std::array<engine::SpriteHandle, 3> gems;

    void OnEnable() override;
    void StartAnim();
    void PauseAnim();
    void GemButtonClick();
    void HideCoins();

private:
    engine::Routine<> Cycle();
    void ShowFrame(size_t frame);

    bool isPaused = false;
    engine::RoutineHandle cycling;
};
