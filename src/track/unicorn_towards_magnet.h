#pragma once
// Added to a coin the magnet pulls: takes it off its patch and flies it to the magnet's target,
// where it is counted, put back in its place on the patch and hidden.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class UnicornTowardsMagnet : public engine::Cloneable<UnicornTowardsMagnet> {
public:
    engine::Ref<engine::GameObject> myMagnet;
    float speedMove = 0.1f;  // per physics step
    float radiusEnd = 0.1f;
    engine::Ref<engine::Transform> oldParent;
    engine::Ref<engine::Transform> MyTrans;

    void Awake() override;
    void FixedUpdate() override;
    // Ends the pull: back on the patch, counted, hidden, and this follower removed.
    void DestroyMe();

private:
    bool arrived = false;
};
