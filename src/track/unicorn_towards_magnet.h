#pragma once
// Switched on on a coin the magnet pulls: takes it off its patch and flies it to the magnet's
// target, where it is counted, put back in its place on the patch and hidden. Each coin keeps its
// follower, switched off between pulls, so pulling coins allocates nothing.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class UnicornTowardsMagnet final : public engine::Cloneable<UnicornTowardsMagnet> {
public:
    engine::Ref<engine::GameObject> myMagnet;
    float speedMove = 0.1f;  // per physics step
    float radiusEnd = 0.1f;
    engine::Ref<engine::Transform> oldParent;
    engine::Ref<engine::Transform> MyTrans;

    void OnEnable() override;
    void FixedUpdate() override;
    // Ends the pull: back on the patch, counted, hidden, and this follower switched off.
    void DestroyMe();
    // The follower pulling `holder` now, or null.
    static UnicornTowardsMagnet* pulling(const engine::GameObject& holder);
    // Ends the pull of a run that is over: back on the patch and hidden, never counted. Does nothing when no pull is under way.
    void Drop();

private:
    void Land(bool counted);
    bool arrived = false;
};
