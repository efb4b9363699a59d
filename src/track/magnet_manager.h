#pragma once
// The magnet power-up on the runner: pulls visible coins within reach toward a target and counts
// them on arrival, while its bar drains.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/slider.h"

class MagnetManager : public engine::Cloneable<MagnetManager> {
public:
    enum class TypeMagnet : int { magnet = 0 };

    float radiusMagnet = 10;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    float FillSpeed = 5;
    engine::Ref<engine::GameObject> CoinsTarget;
    engine::Ref<engine::GameObject> PlayerMagnet;
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    engine::Ref<engine::Slider> MagnetBooster;

    void CallStart();
    void StopMagnet();
    void SetupCoins(engine::GameObject& coinSet, engine::GameObject& objectFollow);

    void Awake() override;
    void FixedUpdate() override;

private:
    void PullCoins();

    float oldTime = 0;
    std::vector<engine::Collider*> nearby;  // reused by every pull
};
