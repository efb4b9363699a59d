#pragma once
// A lock overlay on an item that opens for rewarded videos: for one video until it locks again,
// for good, or after a number of videos. Its state is stored under the overlay object's name.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

class DestroyableRewardedAdCaller_ZOR : public engine::Cloneable<DestroyableRewardedAdCaller_ZOR> {
public:
    enum class RewardedVideoType { TempUnlock = 0, PremanentUnlock = 1, VideoCountUnlock = 2 };

    bool showPopup = false;
    engine::Ref<engine::GameObject> confirmationPopup;
    RewardedVideoType rewardedVideoType = RewardedVideoType::TempUnlock;
    int unLockOnVideoCount = 1;
    engine::Ref<engine::Text> textToShowCount;

    DestroyableRewardedAdCaller_ZOR();
    void OnEnable() override;

    void CallRewardedVideo();
    void VideoWatches();
    void RewardedVideoFailed();

private:
    void ShowCount(int count);
    void Unlock();
};
