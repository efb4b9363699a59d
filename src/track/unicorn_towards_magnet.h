#pragma once
// Added to a coin the magnet pulls; flies it to the magnet's target and counts it on arrival.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class UnicornTowardsMagnet : public engine::Cloneable<UnicornTowardsMagnet> {
public:
    engine::Ref<engine::GameObject> myMagnet;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    engine::Ref<engine::Transform> oldParent;
    engine::Ref<engine::Transform> MyTrans;

    void DestroyMe();
};
