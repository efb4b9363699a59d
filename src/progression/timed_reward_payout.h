#pragma once
// Pays what the timed reward panel announces. The panel itself only shows amounts; its Take
// credits the announced coins, with the bonus of a video watched for it, to the coin balance (the
// menu's label counts them in), and its video button's watched video adds that bonus.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"
#include "progression/reward_after_time.h"

class TimedRewardPayout : public engine::Cloneable<TimedRewardPayout> {
public:
    engine::Ref<RewardAfterTime> reward;
    engine::Ref<engine::Text> coinsLabel;  // the balance the coins go to

    void OnEnable() override;
    void OnDisable() override;

    // Bound to Take ahead of the panel's own listeners: credits what the panel is about to confirm.
    void Pay();

private:
    uint64_t videoToken_ = 0;
};
