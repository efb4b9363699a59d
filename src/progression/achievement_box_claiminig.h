#pragma once
// The claim box of the achievements: its claim button comes alive after a short delay, and a
// claim ends the double-reward offer.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"

class AchievementBoxClaiminig : public engine::Cloneable<AchievementBoxClaiminig> {
public:
    float Delay = 3;
    engine::Ref<engine::GameObject> ClaimButton;
    engine::Ref<engine::Button> DoubleRewardButton;

    AchievementBoxClaiminig();

    void OnEnable() override;

    void Claimed();

private:
    engine::Routine<> EnableClaimButton();
};
