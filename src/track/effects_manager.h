#pragma once
// Pooled particle bursts for item reveals and pickups. Pools never grow: when every burst of a
// pool is still playing, the effect is skipped.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class EffectsManager : public engine::Cloneable<EffectsManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> listPerEatCoins;
    std::vector<engine::Ref<engine::GameObject>> listPerSpawnCoins;
    std::vector<engine::Ref<engine::GameObject>> listPerEatApples;

    void PlayEffectCoin(engine::GameObject& parent);
    void PlayEffectEatCoins(engine::vec3 pointShow);
    void PlayEffectEatApple(engine::vec3 pointShow);
};
