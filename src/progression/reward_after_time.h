#pragma once
// A countdown-reward panel: a timer runs down (120 s first), then the reward can be taken, which
// restarts the countdown and doubles the announced coins. It only announces amounts (a
// TimedRewardPayout beside it pays them) and stores nothing.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class RewardAfterTime : public engine::Cloneable<RewardAfterTime> {
public:
    engine::Ref<engine::Text> MyTimerText;
    engine::Ref<engine::Text> ButtonTimerText;
    float mainTimer = 120;
    engine::Ref<engine::GameObject> mainPnl;
    engine::Ref<engine::Button> TakeReward;
    engine::Ref<engine::Button> RewardedVideo;
    engine::Ref<engine::Text> Amount;
    engine::Ref<engine::Text> confirmText;
    engine::Ref<engine::Text> rewardVideoCoins;
    float timer = 0;
    bool canCount = true;
    bool doOnce = false;
    float RewardedCoins = 50;
    float videoReward = 0;
    int x = 0;
    int y = 0;
    int minutes = 0;
    int seconds = 0;
    bool watchRewarded = false;

    void Awake() override;
    void Update() override;

    // Panel controls.
    void ShowRewardPanel();
    void ClosePnl();
    void GetReward();
    void Confirm();
    void VideoToDouble();

    void CanTake();

private:
    void ShowTime();
    char timeText_[16] = {};
};
