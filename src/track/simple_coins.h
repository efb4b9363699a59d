#pragma once
// One flying coin image: heads for the coin counter and vanishes on reaching it (it is switched
// off, for its stream to send it again).

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

class SimpleCoins : public engine::Cloneable<SimpleCoins> {
public:
    float speed = 1;  // units per second

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> target;
    float step = 0, dis = 0;
};
