#pragma once
// The "watch a video?" popup a rewarded-video button may open first; its button starts the video.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class WatchRewardedVideoAd_ZOR;

class RewardedVideoConfirmationPopup_ZOR : public engine::Cloneable<RewardedVideoConfirmationPopup_ZOR> {
public:
    RewardedVideoConfirmationPopup_ZOR();
    void Start() override;
    void ShowRewardedAd();

    engine::Ref<WatchRewardedVideoAd_ZOR> watchVideoScript;
};
